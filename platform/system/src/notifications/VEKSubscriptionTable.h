// Internal: the process-wide table of subscriptions (VEKSubscription.h). It
// lives beside the objects it names, which carry nothing of it but a mark in
// their weak-reference block (VEKWeakControl.h): an object marked leaves the
// table as it dies, before its memory goes.
//
// Each publisher, known by its implementing object, has its subscriptions in
// token order, which is subscription order. Every change bumps a generation
// count. A send walks the list with a cursor, one entry at a time, each step
// a short read under the read-mostly lock (VEKReadMostlyLock.h, entered on
// the thread's stripe found once per send) and none while a callback runs:
// while the generation is the one the cursor saw, its place in the list
// still holds and the step reads the next entry in place; only after a
// change does it find its place again by the token it reached. Once the
// last entry made before the send is reached, the send ends without another
// read. So an entry removed during a send is never reached later in it,
// and one added during a send (a token at or above the one the table would
// have given as the send began) is not reached at all. A step takes a
// reference on the subscriber unless its count already reached zero (a dying
// subscriber is passed over); the entry's object pointers are valid under
// the lock because a dying object takes its entries out, under the
// exclusive lock, before its memory is freed.
//
// Nothing under the exclusive lock releases an object or calls the loader,
// so that a death or a plugin's unloading, which take it, cannot meet it on
// their own thread.
//
// Threading: any number of steps at once; changes one at a time.
#ifndef VEKSYSTEM_SRC_VEKSUBSCRIPTIONTABLE_H
#define VEKSYSTEM_SRC_VEKSUBSCRIPTIONTABLE_H

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <VEKSystem/VEKBaseUnknown.h>
#include <VEKSystem/internal/VEKReadMostlyLock.h>
#include <VEKSystem/VEKSubscription.h>

class VEKMetaClass;
class VEKModulePin;
class VEKNotification;

class VEKSubscriptionTable {
 public:
  struct Entry {
    VEKSubscriptionToken token;
    const VEKMetaClass* notificationClass;
    VEKEventSubscriber* subscriber;
    VEKNotificationCallback callback;
    void* clientData;
    VEKModulePin* module;  // a reference, or null for code that never leaves
  };

  // Where a send is in its publisher's list.
  struct Cursor {
    Cursor(const VEKBaseUnknown* iPublisher, const VEKMetaClass* iNotificationClass) noexcept
        : publisher(iPublisher), notificationClass(iNotificationClass), slot(VEKThisThreadSlot()) {}
    const VEKBaseUnknown* const publisher;
    const VEKMetaClass* const notificationClass;
    const std::size_t slot;         // the sending thread's, for the read-mostly lock
    VEKSubscriptionToken end = 0;   // the first token not made before the send
    VEKSubscriptionToken last = 0;  // the token of the entry reached last
    std::uint64_t generation = 0;   // of the table when at and stop were found; 0: none
    // The entries still to look at, valid while the generation holds: from
    // the one after the entry reached last up to the first made during the
    // send (or the list's end).
    const Entry* at = nullptr;
    const Entry* stop = nullptr;
    // No entry is left to reach: the entries made later all have tokens at
    // or above end, so no change can give the send another.
    bool done = false;
  };

  // One callback to run, with a reference on the subscriber and one on the
  // module's record (if any), both the caller's.
  struct Call {
    VEKEventSubscriber* subscriber;
    VEKNotificationCallback callback;
    void* clientData;
    VEKModulePin* module;
  };

  VEKSubscriptionTable() = default;
  ~VEKSubscriptionTable();
  VEKSubscriptionTable(const VEKSubscriptionTable&) = delete;
  VEKSubscriptionTable& operator=(const VEKSubscriptionTable&) = delete;

  // Enters iEntry (its token is given here) on iPublisher and gives its
  // token; throws std::bad_alloc with nothing changed.
  VEKSubscriptionToken Add(const VEKBaseUnknown* iPublisher, Entry iEntry);
  // Takes out the entry of iToken, if any.
  void Remove(VEKSubscriptionToken iToken) noexcept;
  // Takes out every entry on iObject or of iObject as subscriber.
  void RemoveObject(const VEKBaseUnknown* iObject) noexcept;
  // Takes out every entry whose callback lies in iModule.
  void RemoveModule(const VEKModulePin* iModule) noexcept;

  // Every entry, by token; throws std::bad_alloc.
  std::vector<VEKSubscriptionListing> List() const;

  // Sends iNotification on iPublisher, known here by iKey (its implementing
  // object): calls every entry the send reaches, with a reference on its
  // subscriber (and its module held) for the call, none of the table's
  // locks held; answers how many ran. Lets a callback's exception through.
  int Send(const VEKBaseUnknown* iKey, VEKBaseUnknown* iPublisher, VEKNotification* iNotification);

  bool Empty() const noexcept { return _byToken.empty(); }

  // Marks iObject as one that must leave the table as it dies (making its
  // weak-reference block): false when no memory is given.
  static bool Mark(const VEKBaseUnknown* iObject) noexcept;
  // False when iObject was never marked: a send on it needs no table.
  static bool Marked(const VEKBaseUnknown* iObject) noexcept;

 private:
  using WeakControl = VEKBaseUnknown::WeakControl;

  // The next entry for ioCursor's send whose subscriber gave a reference, in
  // *oCall; false when there is none left.
  bool Next(Cursor& ioCursor, Call* oCall) noexcept;
  // Under the shared lock: finds ioCursor's place again after a change.
  void Refind(Cursor& ioCursor) const noexcept;
  // Under the exclusive lock: takes the entry of iToken out (false when
  // there is none); takes an entry out of the two indexes; gives back what
  // an entry holds.
  bool RemoveEntry(VEKSubscriptionToken iToken) noexcept;
  void Unindex(const Entry& iEntry) noexcept;
  void Forget(const Entry& iEntry) noexcept;

  mutable VEKReadMostlyLock _lock;
  // Read by the steps under the shared lock, changed under the exclusive one.
  std::unordered_map<const VEKBaseUnknown*, std::vector<Entry>> _byPublisher;
  std::unordered_map<VEKSubscriptionToken, const VEKBaseUnknown*> _byToken;
  std::unordered_multimap<const VEKBaseUnknown*, VEKSubscriptionToken> _bySubscriber;
  std::uint64_t _generation = 1;
};

// The library's table, built on first use (VEKLibraryTable.h); null when no
// memory is given for it.
VEKSubscriptionTable* VEKSubscriptionTableOrNull() noexcept;
// After each removal: frees the table once it is empty if the library left.
void VEKSubscriptionTableReleased() noexcept;
// The library leaves (VEKPlatformTeardown.cpp).
void VEKLeaveSubscriptionTable() noexcept;

#endif  // VEKSYSTEM_SRC_VEKSUBSCRIPTIONTABLE_H
