// Internal: the separately counted block shared by an object and its weak
// references. The object detaches itself in its destructor; the block lives
// until the object and every weak reference have let go of it.
#ifndef VEKSYSTEM_SRC_VEKWEAKCONTROL_H
#define VEKSYSTEM_SRC_VEKWEAKCONTROL_H

#include <atomic>
#include <mutex>

#include <VEKSystem/VEKBaseUnknown.h>

struct VEKBaseUnknown::WeakControl {
  explicit WeakControl(VEKBaseUnknown* iObject) noexcept : _object(iObject) {}

  void AddRef() noexcept { _refs.fetch_add(1, std::memory_order_relaxed); }
  void Release() noexcept {
    if (_refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
  }
  void Detach() noexcept {
    std::lock_guard<std::mutex> lock(_mutex);
    _object = nullptr;
  }
  // The object with a new reference, unless it is gone or being destroyed.
  VEKBaseUnknown* Resolve() noexcept {
    std::lock_guard<std::mutex> lock(_mutex);
    if (_object != nullptr && _object->TryAddRef()) return _object;
    return nullptr;
  }

 private:
  std::mutex _mutex;
  VEKBaseUnknown* _object;
  std::atomic<int> _refs{1};  // the object's own
};

#endif  // VEKSYSTEM_SRC_VEKWEAKCONTROL_H
