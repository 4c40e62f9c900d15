// A plugin whose code is a subscription's callback: the subscriber is a
// plain platform object (its class is the platform's, so it does not hold
// the plugin), and only the callback's own hold keeps the plugin mapped
// while it runs. The callback calls back into the host, which may unload the
// plugin meanwhile, and then runs more of the plugin's code.
#include <VEKSystem/VEKObject.h>
#include <VEKSystem/VEKSubscription.h>

namespace {

struct HostCall {
  void (*during)(void* iData);
  void* data;
};
HostCall gHost = {nullptr, nullptr};
int gCalls = 0;

void OnNotification(VEKEventSubscriber*, VEKBaseUnknown*, VEKNotification*, void*) {
  if (gHost.during != nullptr) gHost.during(gHost.data);
  // Runs after the host's call: the plugin must still be mapped here.
  ++gCalls;
}

}  // namespace

// Subscribes a new subscriber on iPublisher for every notification, with
// iDuring(iData) called from inside the callback; gives the subscriber with
// one reference for the host and the token in *oToken.
extern "C" __attribute__((visibility("default"))) VEKEventSubscriber* VEKSubscriberPluginSubscribe(
    VEKBaseUnknown* iPublisher, VEKMetaClass* iClass, void (*iDuring)(void*), void* iData,
    VEKSubscriptionToken* oToken) {
  gHost = HostCall{iDuring, iData};
  auto* subscriber = new VEKEventSubscriber;
  if (FAILED(VEKSubscribe(iPublisher, iClass, subscriber, &OnNotification, nullptr, oToken))) {
    subscriber->Release();
    return nullptr;
  }
  return subscriber;
}

// How many callbacks have run to their end.
extern "C" __attribute__((visibility("default"))) int VEKSubscriberPluginCalls() { return gCalls; }
