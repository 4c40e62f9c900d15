// The users of a module VEKLoadPlugin loaded (VEKModuleHold.h).

#include <cstdint>
#include <utility>

#include <VEKSystem/internal/VEKOs.h>

#include "lifetime/VEKModuleHold.h"
#include "lifetime/VEKModulePin.h"

std::atomic<int> gVEKHoldsUnloading{0};

namespace {

// The holds that are unloading, from their first Unload until they are
// destroyed, linked through themselves: a drop that finds
// gVEKHoldsUnloading set looks for its hold here, under the lock, before it
// touches the hold again (DropAt). Held across fork() (VEKModulePin.cpp).
std::mutex gUnloadingMutex;
VEKPlatformHold* gUnloading = nullptr;
using UnloadingLock = std::lock_guard<std::mutex>;

// The first of them also in a table that a drop reads without the lock, so
// that a hold unloading for long (one of its objects kept by the host) sends
// no other module's drops to the lock: a hold that is not found there is not
// listed, unless gOverflow says some are listed beyond it. Its places are
// taken and given back under the lock.
constexpr std::size_t kSeen = 16;
std::atomic<const VEKPlatformHold*> gSeen[kSeen];
std::atomic<int> gOverflow{0};

// Whether the drop that counted on iHold's stripe must look under the lock.
bool MayBeListed(const VEKPlatformHold* iHold) noexcept {
  if (gOverflow.load(std::memory_order_seq_cst) != 0) return true;
  for (const std::atomic<const VEKPlatformHold*>& seen : gSeen)
    if (seen.load(std::memory_order_seq_cst) == iHold) return true;
  return false;
}

}  // namespace

void VEKLockUnloadingHolds() noexcept { gUnloadingMutex.lock(); }
void VEKUnlockUnloadingHolds() noexcept { gUnloadingMutex.unlock(); }

VEKPlatformHold::~VEKPlatformHold() {
  const UnloadingLock lock(gUnloadingMutex);
  if (!_listed) return;
  for (VEKPlatformHold** link = &gUnloading; *link != nullptr; link = &(*link)->_nextUnloading) {
    if (*link == this) {
      *link = _nextUnloading;
      break;
    }
  }
  if (_seenAt < kSeen)
    gSeen[_seenAt].store(nullptr, std::memory_order_seq_cst);
  else
    gOverflow.fetch_sub(1, std::memory_order_seq_cst);
  gVEKHoldsUnloading.fetch_sub(1, std::memory_order_seq_cst);
}

void VEKPlatformHold::ListAsUnloading() noexcept {
  const UnloadingLock lock(gUnloadingMutex);
  if (_listed) return;
  _listed = true;
  _nextUnloading = gUnloading;
  gUnloading = this;
  // Before the state (I5): a drop that reads 0, or does not find this hold
  // seen, after its count is seen by the drain.
  _seenAt = 0;
  while (_seenAt < kSeen && gSeen[_seenAt].load(std::memory_order_relaxed) != nullptr) ++_seenAt;
  if (_seenAt < kSeen)
    gSeen[_seenAt].store(this, std::memory_order_seq_cst);
  else
    gOverflow.fetch_add(1, std::memory_order_seq_cst);
  gVEKHoldsUnloading.fetch_add(1, std::memory_order_seq_cst);
}

bool VEKPlatformHold::AddCall(VEKModulePin& iPin) noexcept {
  // I5: counted first, then checked.
  const std::size_t slot = VEKThisThreadSlot();
  if (AddAt(iPin, slot) && !iPin.Departed()) return true;
  DropAt(1, slot);
  return false;
}

void VEKPlatformHold::Settle(VEKModulePin& iPin, std::size_t iStripe) noexcept {
  bool closable = false;
  {
    const std::lock_guard<std::mutex> lock(_mutex);
    closable = SettleLocked(iStripe);
  }
  if (closable) BecomeClosable(iPin);
}

bool VEKPlatformHold::SettleLocked(std::size_t iStripe) noexcept {
  // Not drained yet: the drain, under this lock, finds the count on its
  // stripe.
  if (!_drained) return false;
  Stripe& stripe = _stripes[iStripe];
  const std::int64_t counted = stripe.users.load(std::memory_order_acquire);
  const std::int64_t users = _exact.load(std::memory_order_relaxed) + (counted - stripe.settled);
  stripe.settled = counted;
  _exact.store(users, std::memory_order_relaxed);
  return users == 0;
}

void VEKPlatformHold::DropWhileUnloading(const VEKPlatformHold* iHold,
                                         std::size_t iStripe) noexcept {
  // iHold is compared, not touched, until it is found listed: a hold that is
  // not listed is loaded (its drain, after its listing, sees the count: I5)
  // or gone (its drain saw it). A listed one is not destroyed while the lock
  // is held; one made anew at the same place settles nothing of this count,
  // which is not on its stripes.
  if (!MayBeListed(iHold)) return;
  const UnloadingLock lock(gUnloadingMutex);
  VEKPlatformHold* hold = gUnloading;
  while (hold != nullptr && hold != iHold) hold = hold->_nextUnloading;
  if (hold == nullptr) return;
  bool closable = false;
  {
    const std::lock_guard<std::mutex> holdLock(hold->_mutex);
    closable = hold->SettleLocked(iStripe);
  }
  if (closable) hold->BecomeClosable(*hold->_pin);
}

void VEKPlatformHold::BecomeClosable(VEKModulePin& iPin) noexcept {
  VEKModuleState unloading = VEKModuleState::kUnloading;
  if (!_state.compare_exchange_strong(unloading, VEKModuleState::kClosable,
                                      std::memory_order_acq_rel))
    return;
  void* handle = nullptr;
  {
    const std::lock_guard<std::mutex> lock(_mutex);
    std::swap(handle, _handle);
  }
  if (handle != nullptr) iPin.QueueClose(handle, true);
}

bool VEKPlatformHold::TakeOver(void* iHandle) noexcept {
  void* extra = iHandle;
  {
    const std::lock_guard<std::mutex> lock(_mutex);
    if (_state.load(std::memory_order_acquire) != VEKModuleState::kLoaded) return false;
    if (_handle == nullptr) std::swap(_handle, extra);
    ++_loads;
  }
  if (extra != nullptr) VEKOsClose(extra);  // the loader counts the module's load once for us (I6)
  return true;
}

void VEKPlatformHold::Unload(VEKModulePin& iPin) noexcept {
  {
    const std::lock_guard<std::mutex> lock(_mutex);
    if (--_loads > 0) return;  // another VEKLoadPlugin still holds it
  }
  ListAsUnloading();
  VEKModuleState loaded = VEKModuleState::kLoaded;
  if (!_state.compare_exchange_strong(loaded, VEKModuleState::kUnloading,
                                      std::memory_order_seq_cst))
    return;
  // Its registrations leave at once; calls in flight end first.
  VEKRetireRegistrationsOf(&iPin, true);
  // I5: every count made before its thread's next check of the state is
  // visible from here on, or that check sees kUnloading and settles.
  VEKWriterBarrier();
  std::int64_t users = 0;
  {
    const std::lock_guard<std::mutex> lock(_mutex);
    for (Stripe& stripe : _stripes) {
      stripe.settled = stripe.users.load(std::memory_order_seq_cst);
      users += stripe.settled;
    }
    _exact.store(users, std::memory_order_relaxed);
    _drained = true;
  }
  if (users == 0) BecomeClosable(iPin);  // no user left
}

long VEKPlatformHold::UsersLeft() const noexcept {
  return static_cast<long>(_exact.load(std::memory_order_relaxed));
}
