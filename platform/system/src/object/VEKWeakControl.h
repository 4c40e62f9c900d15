// Internal: the separately counted block shared by an object and its weak
// references. It is what GetComponentWeakRef hands out (a VEKSysWeakRef),
// counted once for each weak reference, so that a weak reference costs no
// allocation of its own. The object detaches itself in its destructor; the
// block lives until the object and every weak reference have let go of it.
//
// Resolving takes no lock: a resolver counts itself in the block before it
// reads the object, and the detaching destructor, once it has cleared the
// object, waits for the resolvers it may have missed to leave, so that none
// touches the object after its memory is gone. Destroying an object waits
// only for resolutions already under way, which are a few instructions long.
#ifndef VEKSYSTEM_SRC_VEKWEAKCONTROL_H
#define VEKSYSTEM_SRC_VEKWEAKCONTROL_H

#include <atomic>
#include <thread>

#include <VEKSystem/VEKBaseUnknown.h>
#include <VEKSystem/VEKSysWeakRef.h>

// Takes every subscription of or on iObject out of the subscription table
// (VEKSubscriptionTable.h).
void VEKSubscriptionsLeaveWith(const VEKBaseUnknown* iObject) noexcept;

// Counts a weak reference made (+1) or ended (-1) among the live objects
// (VEKLiveObjectCount) and for the test kit (VEKBaseUnknown.cpp).
void VEKCountWeakReference(int iChange) noexcept;

struct VEKBaseUnknown::WeakControl : VEKSysWeakRef {
  explicit WeakControl(VEKBaseUnknown* iObject) noexcept : _object(iObject) {}

  // A holder of the block (the object, or one weak reference) comes or goes.
  void Hold() noexcept { _refs.fetch_add(1, std::memory_order_relaxed); }
  void Drop() noexcept {
    if (_refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
  }

  void Detach() noexcept {
    // An object in the subscription table leaves it before its memory goes,
    // so that no send can reach it afterwards.
    if (_subscribed.load(std::memory_order_acquire))
      VEKSubscriptionsLeaveWith(_object.load(std::memory_order_relaxed));
    // Either a resolver counted itself before this store and is waited for
    // here, or it reads null after it (both sides are sequentially
    // consistent).
    _object.store(nullptr, std::memory_order_seq_cst);
    while (_resolving.load(std::memory_order_seq_cst) != 0) std::this_thread::yield();
  }

  // The object with a new reference, unless it is gone or being destroyed.
  VEKBaseUnknown* Resolve() noexcept {
    _resolving.fetch_add(1, std::memory_order_seq_cst);
    VEKBaseUnknown* const object = _object.load(std::memory_order_seq_cst);
    VEKBaseUnknown* const resolved = object != nullptr && object->TryAddRef() ? object : nullptr;
    _resolving.fetch_sub(1, std::memory_order_release);
    return resolved;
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
  std::atomic<VEKBaseUnknown*> _object;
  std::atomic<int> _resolving{0};  // resolvers between their count and their answer
  std::atomic<int> _refs{1};       // the object's own, and one for each weak reference
  std::atomic<bool> _subscribed{false};
};

#endif  // VEKSYSTEM_SRC_VEKWEAKCONTROL_H
