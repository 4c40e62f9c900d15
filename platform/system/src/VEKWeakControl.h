// Internal: the separately counted block shared by an object and its weak
// references. The object detaches itself in its destructor; the block lives
// until the object and every weak reference have let go of it.
#ifndef VEKSYSTEM_SRC_VEKWEAKCONTROL_H
#define VEKSYSTEM_SRC_VEKWEAKCONTROL_H

#include <atomic>
#include <mutex>

#include <VEKSystem/VEKBaseUnknown.h>

// Takes every subscription of or on iObject out of the subscription table
// (VEKSubscriptionTable.h).
void VEKSubscriptionsLeaveWith(const VEKBaseUnknown* iObject) noexcept;

struct VEKBaseUnknown::WeakControl {
  explicit WeakControl(VEKBaseUnknown* iObject) noexcept : _object(iObject) {}

  void AddRef() noexcept { _refs.fetch_add(1, std::memory_order_relaxed); }
  void Release() noexcept {
    if (_refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
  }
  void Detach() noexcept {
    // An object in the subscription table leaves it before its memory goes,
    // so that no send can reach it afterwards.
    if (_subscribed.load(std::memory_order_acquire)) VEKSubscriptionsLeaveWith(_object);
    std::lock_guard<std::mutex> lock(_mutex);
    _object = nullptr;
  }
  // The object with a new reference, unless it is gone or being destroyed.
  VEKBaseUnknown* Resolve() noexcept {
    std::lock_guard<std::mutex> lock(_mutex);
    if (_object != nullptr && _object->TryAddRef()) return _object;
    return nullptr;
  }

  // For the subscription table, which keeps its state beside the object:
  // the object's block (null when it has none), made on demand (null when no
  // memory is given), and a reference unless its count already reached zero.
  static WeakControl* Of(const VEKBaseUnknown* iObject) noexcept {
    return iObject->_weakControl.load(std::memory_order_acquire);
  }
  static WeakControl* Ensure(const VEKBaseUnknown* iObject) noexcept {
    return iObject->EnsureWeakControl();
  }
  static bool TryAddRef(VEKBaseUnknown* iObject) noexcept { return iObject->TryAddRef(); }
  // The object is a publisher or subscriber in the subscription table.
  void MarkSubscribed() noexcept { _subscribed.store(true, std::memory_order_release); }
  bool Subscribed() const noexcept { return _subscribed.load(std::memory_order_acquire); }

 private:
  std::mutex _mutex;
  VEKBaseUnknown* _object;
  std::atomic<int> _refs{1};  // the object's own
  std::atomic<bool> _subscribed{false};
};

#endif  // VEKSYSTEM_SRC_VEKWEAKCONTROL_H
