// The users of a module VEKLoadPlugin loaded (VEKModuleHold.h).
#include <dlfcn.h>

#include <cstdint>
#include <utility>

#include "lifetime/VEKModuleHold.h"
#include "lifetime/VEKModulePin.h"

bool VEKPlatformHold::AddCall(VEKModulePin& iPin) noexcept {
  // I5: counted first, then checked.
  if (Count(iPin, 1) && !iPin.Departed()) return true;
  Count(iPin, -1);
  return false;
}

void VEKPlatformHold::Settle(VEKModulePin& iPin, std::size_t iStripe) noexcept {
  std::int64_t users = 0;
  {
    const std::lock_guard<std::mutex> lock(_mutex);
    // Not drained yet: the drain, under this lock, finds the count on its
    // stripe.
    if (!_drained) return;
    Stripe& stripe = _stripes[iStripe];
    const std::int64_t counted = stripe.users.load(std::memory_order_acquire);
    users = _exact.load(std::memory_order_relaxed) + (counted - stripe.settled);
    stripe.settled = counted;
    _exact.store(users, std::memory_order_relaxed);
  }
  if (users == 0) BecomeClosable(iPin);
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
  if (extra != nullptr) dlclose(extra);  // the loader counts the module's load once for us (I6)
  return true;
}

void VEKPlatformHold::Unload(VEKModulePin& iPin) noexcept {
  {
    const std::lock_guard<std::mutex> lock(_mutex);
    if (--_loads > 0) return;  // another VEKLoadPlugin still holds it
  }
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
