// The users of a module VEKLoadPlugin loaded (VEKModuleHold.h).

#include <cstdint>
#include <utility>

#include <VEKSystem/internal/VEKOs.h>

#include "lifetime/VEKModuleHold.h"
#include "lifetime/VEKModulePin.h"

namespace {

// A stripe drained into the single count holds this mark, far below any
// count; a user that finds it counts on the single count instead.
constexpr std::int64_t kDrainedMark = INT64_MIN / 2;
// Held on the single count while the stripes are drained into it, so that it
// cannot reach zero before all of them are in.
constexpr std::int64_t kDrainBias = std::int64_t{1} << 40;

}  // namespace

bool VEKPlatformHold::AddCall(VEKModulePin& iPin) noexcept {
  // I5: counted first, then checked; Unload sets the state, then drains.
  Count(iPin, 1);
  if (_state.load(std::memory_order_seq_cst) == VEKModuleState::kLoaded && !iPin.Departed())
    return true;
  Count(iPin, -1);
  return false;
}

void VEKPlatformHold::AddObject(VEKModulePin& iPin) noexcept { Count(iPin, 1); }

void VEKPlatformHold::Drop(VEKModulePin& iPin, long iUsers) noexcept { Count(iPin, -iUsers); }

void VEKPlatformHold::Count(VEKModulePin& iPin, long iDelta) noexcept {
  std::atomic<std::int64_t>& mine = _stripes[VEKThisThreadSlot() % kVEKStripes].users;
  const std::int64_t before = mine.fetch_add(iDelta, std::memory_order_acq_rel);
  if (before > kDrainedMark / 2) return;
  // Drained: the single count knows the exact number of users.
  const std::int64_t now = _drained.fetch_add(iDelta, std::memory_order_acq_rel) + iDelta;
  if (now == 0 && iDelta < 0) BecomeClosable(iPin);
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
  VEKModuleState loaded = VEKModuleState::kLoaded;
  if (!_state.compare_exchange_strong(loaded, VEKModuleState::kUnloading,
                                      std::memory_order_seq_cst))
    return;
  // Its registrations leave at once; calls in flight end first.
  VEKRetireRegistrationsOf(&iPin, true);
  _drained.fetch_add(kDrainBias, std::memory_order_acq_rel);
  for (Stripe& stripe : _stripes)
    _drained.fetch_add(stripe.users.exchange(kDrainedMark, std::memory_order_acq_rel),
                       std::memory_order_acq_rel);
  if (_drained.fetch_sub(kDrainBias, std::memory_order_acq_rel) == kDrainBias)
    BecomeClosable(iPin);  // no user left
}

long VEKPlatformHold::UsersLeft() const noexcept {
  const std::int64_t users = _drained.load(std::memory_order_acquire);
  return static_cast<long>(users >= kDrainBias ? users - kDrainBias : users);
}
