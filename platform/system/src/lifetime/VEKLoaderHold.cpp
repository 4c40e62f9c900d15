// The users of a module opened with a raw dlopen (VEKModuleHold.h).
#include <utility>

#include <VEKSystem/internal/VEKOs.h>

#include "lifetime/VEKModuleHold.h"
#include "lifetime/VEKModulePin.h"

bool VEKLoaderHold::AddCall(VEKModulePin& iPin) noexcept {
  if (iPin.Departed()) return false;
  return AddUserTakingReference(iPin);
}

void VEKLoaderHold::AddObject(VEKModulePin& iPin) noexcept {
  long users = _users.load(std::memory_order_relaxed);
  while (users > 0) {
    if (_users.compare_exchange_weak(users, users + 1, std::memory_order_acquire,
                                     std::memory_order_relaxed))
      return;
  }
  // An object made while its module finalises gets no loader reference: the
  // loader would hand out one on a module it is about to unmap.
  if (iPin.Departed() || !AddUserTakingReference(iPin))
    _users.fetch_add(1, std::memory_order_acq_rel);
}

bool VEKLoaderHold::AddUserTakingReference(VEKModulePin& iPin) noexcept {
  // While users hold the module (and so the loader's reference), one more
  // only counts itself.
  long users = _users.load(std::memory_order_relaxed);
  while (users > 0) {
    if (_users.compare_exchange_weak(users, users + 1, std::memory_order_acquire,
                                     std::memory_order_relaxed))
      return true;
  }
  if (iPin.Departed()) return false;
  // First user: take the loader's reference, without holding our lock (I6).
  void* opened = VEKOsPin(iPin.Path().c_str());
  if (opened == nullptr) {
    iPin.Depart();
    return false;
  }
  // The path may name another instance by now (the module was unloaded and
  // loaded again): this one has left.
  if (!iPin.IsInstance(opened)) {
    VEKOsClose(opened);
    iPin.Depart();
    return false;
  }
  {
    const std::lock_guard<std::mutex> lock(_mutex);
    if (_handle == nullptr) std::swap(_handle, opened);
    _users.fetch_add(1, std::memory_order_acq_rel);
  }
  if (opened != nullptr) VEKOsClose(opened);  // another first user was quicker
  return true;
}

void VEKLoaderHold::Drop(VEKModulePin& iPin, long iUsers) noexcept {
  if (_users.fetch_sub(iUsers, std::memory_order_acq_rel) != iUsers) return;
  void* closing = nullptr;
  {
    const std::lock_guard<std::mutex> lock(_mutex);
    if (_users.load(std::memory_order_acquire) == 0) std::swap(closing, _handle);
  }
  if (closing != nullptr) iPin.QueueClose(closing, false);
}
