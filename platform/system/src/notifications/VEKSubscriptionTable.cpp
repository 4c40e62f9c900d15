#include "notifications/VEKSubscriptionTable.h"

#include <algorithm>
#include <mutex>
#include <new>
#include <shared_mutex>

#include <VEKSystem/internal/VEKLibraryTable.h>
#include <VEKSystem/VEKMetaClass.h>
#include <VEKSystem/VEKNotification.h>
#include <VEKSystem/VEKObject.h>

#include "notifications/VEKSubscriptionModule.h"
#include "object/VEKWeakControl.h"
#include "lifetime/VEKModulePin.h"

namespace {

// Tokens are never given twice in a process, also not by a table built
// again after the library's teardown freed the first. Taken under the
// table's exclusive lock and read under its shared one, which order them.
std::atomic<VEKSubscriptionToken> gNextToken{1};

// Subscriptions in force, for VEKLiveSubscriptionCount.
std::atomic<std::size_t> gLive{0};

bool KindOf(const VEKMetaClass* iClass, const VEKMetaClass* iBase) noexcept {
  for (const VEKMetaClass* meta = iClass; meta != nullptr; meta = meta->BaseMetaClass())
    if (meta == iBase) return true;
  return false;
}

// The reference one step of a send took on a subscriber whose callback
// never leaves, given back however the call ends (a callback may throw).
class HeldSubscriber {
 public:
  explicit HeldSubscriber(VEKEventSubscriber* iSubscriber) noexcept : _subscriber(iSubscriber) {}
  ~HeldSubscriber() { _subscriber->Release(); }
  HeldSubscriber(const HeldSubscriber&) = delete;
  HeldSubscriber& operator=(const HeldSubscriber&) = delete;

 private:
  VEKEventSubscriber* const _subscriber;
};

// What one step of a send took for a plugin's callback, given back however
// the call ends.
class HeldCall {
 public:
  explicit HeldCall(const VEKSubscriptionTable::Call& iCall) noexcept
      : _subscriber(iCall.subscriber), _module(iCall.module) {}
  ~HeldCall() { _subscriber->Release(); }
  HeldCall(const HeldCall&) = delete;
  HeldCall& operator=(const HeldCall&) = delete;

  explicit operator bool() const noexcept { return static_cast<bool>(_module); }

 private:
  VEKEventSubscriber* const _subscriber;
  // Let go after the subscriber is released, whose destructor may be the
  // module's code.
  VEKSubscriptionModuleHold _module;
};

bool TokenLess(const VEKSubscriptionTable::Entry& iEntry, VEKSubscriptionToken iToken) noexcept {
  return iEntry.token < iToken;
}

}  // namespace

VEKSubscriptionTable::~VEKSubscriptionTable() {
  for (auto& publisher : _byPublisher)
    for (const Entry& entry : publisher.second) Forget(entry);
}

VEKSubscriptionToken VEKSubscriptionTable::Add(const VEKBaseUnknown* iPublisher, Entry iEntry) {
  const std::unique_lock<VEKReadMostlyLock> lock(_lock);
  const auto placed = _byPublisher.try_emplace(iPublisher);
  std::vector<Entry>& list = placed.first->second;
  const VEKSubscriptionToken token = gNextToken.load(std::memory_order_relaxed);
  bool tokenIndexed = false;
  try {
    // Room first, so that the entry goes in with nothing left to fail.
    list.reserve(list.size() + 1);
    _byToken.emplace(token, iPublisher);
    tokenIndexed = true;
    _bySubscriber.emplace(iEntry.subscriber, token);
  } catch (const std::bad_alloc&) {
    if (tokenIndexed) _byToken.erase(token);
    if (placed.second) _byPublisher.erase(placed.first);
    throw;
  }
  gNextToken.store(token + 1, std::memory_order_relaxed);
  iEntry.token = token;
  list.push_back(iEntry);
  ++_generation;
  gLive.fetch_add(1, std::memory_order_relaxed);
  return token;
}

void VEKSubscriptionTable::Unindex(const Entry& iEntry) noexcept {
  _byToken.erase(iEntry.token);
  const auto range = _bySubscriber.equal_range(iEntry.subscriber);
  for (auto it = range.first; it != range.second; ++it) {
    if (it->second == iEntry.token) {
      _bySubscriber.erase(it);
      break;
    }
  }
}

void VEKSubscriptionTable::Forget(const Entry& iEntry) noexcept {
  // The module's record outlives a module only by our reference; freeing
  // it calls no loader and releases no object.
  if (iEntry.module != nullptr) iEntry.module->Unref();
  gLive.fetch_sub(1, std::memory_order_relaxed);
}

bool VEKSubscriptionTable::RemoveEntry(VEKSubscriptionToken iToken) noexcept {
  const auto known = _byToken.find(iToken);
  if (known == _byToken.end()) return false;
  const auto publisher = _byPublisher.find(known->second);
  if (publisher == _byPublisher.end()) {
    _byToken.erase(known);
    return false;
  }
  std::vector<Entry>& list = publisher->second;
  const auto at = std::lower_bound(list.begin(), list.end(), iToken, &TokenLess);
  if (at == list.end() || at->token != iToken) {
    _byToken.erase(known);
    return false;
  }
  Unindex(*at);
  Forget(*at);
  list.erase(at);
  if (list.empty()) _byPublisher.erase(publisher);
  return true;
}

void VEKSubscriptionTable::Remove(VEKSubscriptionToken iToken) noexcept {
  const std::unique_lock<VEKReadMostlyLock> lock(_lock);
  if (RemoveEntry(iToken)) ++_generation;
}

void VEKSubscriptionTable::RemoveObject(const VEKBaseUnknown* iObject) noexcept {
  const std::unique_lock<VEKReadMostlyLock> lock(_lock);
  bool changed = false;
  // Its subscriptions as publisher, then as subscriber: each found through
  // an index, so that a death costs what the object had, not the table.
  const auto publisher = _byPublisher.find(iObject);
  if (publisher != _byPublisher.end()) {
    for (const Entry& entry : publisher->second) {
      Unindex(entry);
      Forget(entry);
    }
    _byPublisher.erase(publisher);
    changed = true;
  }
  for (auto it = _bySubscriber.find(iObject); it != _bySubscriber.end();
       it = _bySubscriber.find(iObject)) {
    const VEKSubscriptionToken token = it->second;
    if (!RemoveEntry(token)) _bySubscriber.erase(it);  // an index left without its entry
    changed = true;
  }
  if (changed) ++_generation;
}

void VEKSubscriptionTable::RemoveModule(const VEKModulePin* iModule) noexcept {
  const std::unique_lock<VEKReadMostlyLock> lock(_lock);
  // Unloading is rare: a walk of every entry.
  bool changed = false;
  for (auto publisher = _byPublisher.begin(); publisher != _byPublisher.end();) {
    std::vector<Entry>& list = publisher->second;
    const auto kept = std::remove_if(list.begin(), list.end(), [&](const Entry& iEntry) {
      if (iEntry.module != iModule) return false;
      Unindex(iEntry);
      Forget(iEntry);
      changed = true;
      return true;
    });
    list.erase(kept, list.end());
    if (list.empty())
      publisher = _byPublisher.erase(publisher);
    else
      ++publisher;
  }
  if (changed) ++_generation;
}

bool VEKSubscriptionTable::Mark(const VEKBaseUnknown* iObject) noexcept {
  WeakControl* const control = WeakControl::Ensure(iObject);
  if (control == nullptr) return false;
  control->MarkSubscribed();
  return true;
}

bool VEKSubscriptionTable::Marked(const VEKBaseUnknown* iObject) noexcept {
  const WeakControl* const control = WeakControl::Of(iObject);
  return control != nullptr && control->Subscribed();
}

std::vector<VEKSubscriptionListing> VEKSubscriptionTable::List() const {
  std::vector<VEKSubscriptionListing> listed;
  {
    const std::shared_lock<VEKReadMostlyLock> lock(_lock);
    for (const auto& publisher : _byPublisher)
      for (const Entry& entry : publisher.second)
        listed.push_back({entry.token, entry.notificationClass->ClassName(),
                          entry.module != nullptr ? entry.module->Path() : std::string()});
  }
  std::sort(listed.begin(), listed.end(),
            [](const VEKSubscriptionListing& iFirst, const VEKSubscriptionListing& iSecond) {
              return iFirst.token < iSecond.token;
            });
  return listed;
}

void VEKSubscriptionTable::Refind(Cursor& ioCursor) const noexcept {
  if (ioCursor.generation == 0) ioCursor.end = gNextToken.load(std::memory_order_relaxed);
  ioCursor.generation = _generation;
  const auto found = _byPublisher.find(ioCursor.publisher);
  if (found == _byPublisher.end()) {
    ioCursor.at = ioCursor.stop = nullptr;
    return;
  }
  const Entry* const first = found->second.data();
  const Entry* const last = first + found->second.size();
  // The searches only where they can move the bounds: none at the send's
  // first look, none at the end while no entry was made during the send.
  ioCursor.at = ioCursor.last == 0
                    ? first
                    : std::upper_bound(first, last, ioCursor.last,
                                       [](VEKSubscriptionToken iToken, const Entry& iEntry) {
                                         return iToken < iEntry.token;
                                       });
  ioCursor.stop = ioCursor.at == last || last[-1].token < ioCursor.end
                      ? last
                      : std::lower_bound(ioCursor.at, last, ioCursor.end, &TokenLess);
}

inline bool VEKSubscriptionTable::Next(Cursor& ioCursor, Call* oCall) noexcept {
  // One short read per callback: the lock is left before each call, and
  // while no change came between two steps the cursor's place still holds
  // (the common path: no search, no look-up by token).
  if (ioCursor.done) return false;
  _lock.LockSharedAt(ioCursor.slot);
  if (__builtin_expect(ioCursor.generation != _generation, 0)) Refind(ioCursor);
  const VEKMetaClass* const sent = ioCursor.notificationClass;
  const Entry* const stop = ioCursor.stop;
  for (const Entry* entry = ioCursor.at; entry != stop; ++entry) {
    if (entry->notificationClass != sent && !KindOf(sent, entry->notificationClass)) continue;
    // Taken here, as the entry is reached, so that a subscriber released by
    // an earlier callback of this send has died and left, not been kept.
    if (!WeakControl::TryAddRef(entry->subscriber)) continue;
    if (entry->module != nullptr) entry->module->Ref();
    *oCall = Call{entry->subscriber, entry->callback, entry->clientData, entry->module};
    ioCursor.last = entry->token;
    ioCursor.at = entry + 1;
    ioCursor.done = ioCursor.at == stop;
    _lock.UnlockSharedAt(ioCursor.slot);
    return true;
  }
  ioCursor.at = stop;
  ioCursor.done = true;
  _lock.UnlockSharedAt(ioCursor.slot);
  return false;
}

int VEKSubscriptionTable::Send(const VEKBaseUnknown* iKey, VEKBaseUnknown* iPublisher,
                               VEKNotification* iNotification) {
  Cursor cursor(iKey, iNotification->GetMetaObject());
  Call call{};
  int ran = 0;
  while (Next(cursor, &call)) {
    if (call.module == nullptr) {
      const HeldSubscriber held(call.subscriber);
      call.callback(call.subscriber, iPublisher, iNotification, call.clientData);
    } else {
      const HeldCall held(call);
      if (!held) continue;
      call.callback(call.subscriber, iPublisher, iNotification, call.clientData);
    }
    ++ran;
  }
  return ran;
}

// --- The table of the library -----------------------------------------------------

namespace {
VEKLibraryTable<VEKSubscriptionTable> gSubscriptions;
}  // namespace

VEKSubscriptionTable* VEKSubscriptionTableOrNull() noexcept {
  try {
    return &gSubscriptions.Get();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void VEKSubscriptionTableReleased() noexcept { gSubscriptions.Released(); }
void VEKLeaveSubscriptionTable() noexcept { gSubscriptions.Leave(); }

void VEKSubscriptionsLeaveWith(const VEKBaseUnknown* iObject) noexcept {
  if (VEKSubscriptionTable* table = VEKSubscriptionTableOrNull()) table->RemoveObject(iObject);
  VEKSubscriptionTableReleased();
}

void VEKRetireSubscriptionsOf(const VEKModulePin* iModule) noexcept {
  if (gLive.load(std::memory_order_acquire) == 0) return;
  if (VEKSubscriptionTable* table = VEKSubscriptionTableOrNull()) table->RemoveModule(iModule);
  VEKSubscriptionTableReleased();
}

std::vector<VEKSubscriptionListing> VEKListSubscriptions() {
  if (VEKLiveSubscriptionCount() == 0) return {};
  VEKSubscriptionTable* const table = VEKSubscriptionTableOrNull();
  return table != nullptr ? table->List() : std::vector<VEKSubscriptionListing>();
}

std::size_t VEKLiveSubscriptionCount() noexcept { return gLive.load(std::memory_order_relaxed); }
