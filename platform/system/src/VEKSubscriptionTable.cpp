/*
 * Keeps subscriptions that tie a subscriber's callback to a publisher and a notification class,
 * and hands a sender the matching ones one by one. Entries live in one list per publisher, sorted
 * by token; two indexes lead from token to publisher and from subscriber to tokens, and all three
 * change together under the exclusive lock. A send walks with a cursor, taking the shared lock for
 * each step only; a generation number tells it when to find its place again. Entries leave by
 * token, with a destroyed object or with a retired module.
 */
#include "VEKSubscriptionTable.h"

#include <algorithm>
#include <mutex>
#include <new>
#include <shared_mutex>

#include <VEKSystem/VEKLibraryTable.h>
#include <VEKSystem/VEKMetaClass.h>
#include <VEKSystem/VEKObject.h>

#include "VEKSubscriptionModule.h"
#include "VEKWeakControl.h"
#include "lifetime/VEKModulePin.h"

namespace {

// Tokens are never given twice in a process, also not by a table built
// again after the library's teardown freed the first. Taken under the
// table's exclusive lock and read under its shared one, which order them.
std::atomic<VEKSubscriptionToken> gNextToken{1};

// Subscriptions in force, for VEKLiveSubscriptionCount.
std::atomic<std::size_t> gLive{0};

// The walk starts at iClass itself, so a class is a kind of itself; a null iClass gives false.
bool KindOf(const VEKMetaClass* iClass, const VEKMetaClass* iBase) noexcept {
  for (const VEKMetaClass* meta = iClass; meta != nullptr; meta = meta->BaseMetaClass())
    if (meta == iBase) return true;
  return false;
}

bool TokenLess(const VEKSubscriptionTable::Entry& iEntry, VEKSubscriptionToken iToken) noexcept {
  return iEntry.token < iToken;
}

}  // namespace

VEKSubscriptionTable::~VEKSubscriptionTable() {
  // The indexes go with the members, but each entry still owes its module reference and its place
  // in gLive, which outlives this table.
  for (auto& publisher : _byPublisher)
    for (const Entry& entry : publisher.second) Forget(entry);
}

// Takes no reference on iEntry.module although Forget drops one: the caller's reference passes to
// the table on success and stays with the caller when this throws.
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
    // Undoes only what this call did: a list that was already there stays, while a new one would
    // otherwise remain empty under its publisher.
    if (tokenIndexed) _byToken.erase(token);
    if (placed.second) _byPublisher.erase(placed.first);
    throw;
  }
  gNextToken.store(token + 1, std::memory_order_relaxed);
  iEntry.token = token;
  // Tokens only grow and are given under this lock, so appending keeps the list sorted for the
  // binary searches in RemoveEntry and NextEntered.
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

// The caller holds the exclusive lock and raises _generation itself, once for a whole batch of
// removals.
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
  // Both calls read the entry in place, so they come before the erase; Unindex also invalidates
  // the iterator known.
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
    // An object subscribed to itself loses its subscriber index here too, so the second pass does
    // not meet that entry again.
    for (const Entry& entry : publisher->second) {
      Unindex(entry);
      Forget(entry);
    }
    _byPublisher.erase(publisher);
    changed = true;
  }
  // Searched afresh each time because RemoveEntry erases the index element that the iterator
  // points at.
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
    // The predicate does the clean-up as well: remove_if applies it exactly once to each entry,
    // before anything is moved over that entry, and keeps the others in token order.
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

// WeakControl::Detach reads this mark to decide whether a dying object must leave the table. The
// mark is not cleared again. False means that no memory was given for the block.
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

inline bool VEKSubscriptionTable::NextEntered(Cursor& ioCursor, Call* oCall) noexcept {
  // Fixed at the first step, so that subscriptions added during the send are not reached and a
  // callback that subscribes cannot prolong it. Tokens start at 1, so 0 means not yet set.
  if (ioCursor.end == 0) ioCursor.end = gNextToken.load(std::memory_order_relaxed);
  if (ioCursor.generation != _generation) {
    ioCursor.generation = _generation;
    const auto found = _byPublisher.find(ioCursor.publisher);
    if (found == _byPublisher.end()) {
      ioCursor.list = nullptr;
      return false;
    }
    ioCursor.list = &found->second;
    // Resumes after the last token given, whatever was removed meanwhile. With last 5, the list 3,
    // 5, 8 gives index 2; if 5 has gone, 3, 8 gives index 1: both times 8 comes next.
    ioCursor.next = static_cast<std::size_t>(
        std::upper_bound(ioCursor.list->begin(), ioCursor.list->end(), ioCursor.last,
                         [](VEKSubscriptionToken iToken, const Entry& iEntry) {
                           return iToken < iEntry.token;
                         }) -
        ioCursor.list->begin());
  }
  if (ioCursor.list == nullptr) return false;
  const Entry* const entries = ioCursor.list->data();
  const std::size_t size = ioCursor.list->size();
  const VEKMetaClass* const sent = ioCursor.notificationClass;
  for (std::size_t next = ioCursor.next; next < size; ++next) {
    const Entry& entry = entries[next];
    if (entry.token >= ioCursor.end) break;
    if (entry.notificationClass != sent && !KindOf(sent, entry.notificationClass)) continue;
    // A subscriber whose count has reached zero is passed over. Its memory is still there, since
    // its destructor needs the exclusive lock to take it out of the table. The references taken
    // here and on the module go out with the call and outlast the lock.
    if (!WeakControl::TryAddRef(entry.subscriber)) continue;
    if (entry.module != nullptr) entry.module->Ref();
    *oCall = Call{entry.subscriber, entry.callback, entry.clientData, entry.module};
    ioCursor.last = entry.token;
    ioCursor.next = next + 1;
    return true;
  }
  ioCursor.next = size;
  return false;
}

// The lock is released before the caller runs the callback, which may therefore add or remove
// subscriptions.
bool VEKSubscriptionTable::Next(Cursor& ioCursor, Call* oCall) noexcept {
  _lock.lock_shared();
  const bool found = NextEntered(ioCursor, oCall);
  _lock.unlock_shared();
  return found;
}

// --- The table of the library -----------------------------------------------------

namespace {
VEKLibraryTable<VEKSubscriptionTable> gSubscriptions;
}  // namespace

// Turns a failure to build the table into null, so that the noexcept callers can carry on without
// one.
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
  // With no subscription in force there is nothing to retire, and the table is not built just to
  // find that out.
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
