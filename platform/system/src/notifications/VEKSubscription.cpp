#include <VEKSystem/VEKSubscription.h>

#include <new>

#include <VEKSystem/VEKMetaClass.h>
#include <VEKSystem/VEKNotification.h>
#include <VEKSystem/VEKObject.h>

#include "notifications/VEKSubscriptionModule.h"
#include "notifications/VEKSubscriptionTable.h"
#include "lifetime/VEKModulePin.h"

namespace {

bool IsNotificationClass(const VEKMetaClass* iClass) {
  const VEKMetaClass* const notification = VEKNotification::MetaObject();
  for (const VEKMetaClass* meta = iClass; meta != nullptr; meta = meta->BaseMetaClass())
    if (meta == notification) return true;
  return false;
}

}  // namespace

HRESULT VEKSubscribe(VEKBaseUnknown* iPublisher, VEKMetaClass* iNotificationClass,
                     VEKEventSubscriber* iSubscriber, VEKNotificationCallback iCallback,
                     void* iClientData, VEKSubscriptionToken* oToken) noexcept {
  if (oToken != nullptr) *oToken = 0;
  if (iPublisher == nullptr || iNotificationClass == nullptr || iSubscriber == nullptr ||
      iCallback == nullptr || oToken == nullptr)
    return E_INVALIDARG;
  VEKModulePin* module = nullptr;
  try {
    if (!IsNotificationClass(iNotificationClass)) return E_INVALIDARG;
    const VEKBaseUnknown* const publisher = iPublisher->GetImpl();
    VEKSubscriptionTable* const table = VEKSubscriptionTableOrNull();
    // Marked first: a mark on an object that ends up with no subscription
    // only costs it a look at the table as it dies.
    if (table == nullptr || !VEKSubscriptionTable::Mark(publisher) ||
        !VEKSubscriptionTable::Mark(iSubscriber))
      return E_OUTOFMEMORY;
    // Asked before the table's lock is taken: it may call the loader.
    module = VEKSubscriptionModuleOf(iCallback);
    *oToken = table->Add(publisher, VEKSubscriptionTable::Entry{0, iNotificationClass, iSubscriber,
                                                                iCallback, iClientData, module});
    return S_OK;
  } catch (const std::bad_alloc&) {
    if (module != nullptr) module->Unref();
    return E_OUTOFMEMORY;
  }
}

void VEKEndSubscription(VEKSubscriptionToken iToken) noexcept {
  if (iToken == 0 || VEKLiveSubscriptionCount() == 0) return;
  if (VEKSubscriptionTable* const table = VEKSubscriptionTableOrNull()) table->Remove(iToken);
  VEKSubscriptionTableReleased();
}

int VEKSendNotification(VEKBaseUnknown* iPublisher, VEKNotification* iNotification) {
  if (iPublisher == nullptr || iNotification == nullptr) return 0;
  const VEKBaseUnknown* const publisher = iPublisher->GetImpl();
  // An object never subscribed on is answered without the table.
  if (!VEKSubscriptionTable::Marked(publisher)) return 0;
  VEKSubscriptionTable* const table = VEKSubscriptionTableOrNull();
  if (table == nullptr) return 0;
  return table->Send(publisher, iPublisher, iNotification);
}
