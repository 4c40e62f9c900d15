// The standard library's counterparts of the object model's lifetime
// operations, for the peer benchmarks: a shared object made with
// std::make_shared, its weak pointers and their lock. Compiled apart and
// kept out of line, as VEKRawBaselines are, so that each one is a real call,
// as the platform's operation and GObject's are.
//
// Threading: every function may be called from several threads at once,
// also on the same object (a weak pointer is locked through a const one).
#ifndef BENCH_SUPPORT_VEKPEERBASELINES_H
#define BENCH_SUPPORT_VEKPEERBASELINES_H

#include <functional>
#include <memory>
#include <vector>

#include <VEKSystem/VEKBaseUnknown.h>

/// A polymorphic object whose payload has the size of a base object, so
/// that make_shared asks for a block as large as a base object plus its own
/// control block (the counts live there, not in the object).
class VEKPeerSharedObject {
 public:
  VEKPeerSharedObject() noexcept;
  virtual ~VEKPeerSharedObject();

 private:
  unsigned char _payload[sizeof(VEKBaseUnknown) - sizeof(void*)];
};

/// A new object with std::make_shared: one allocation, one owner.
std::shared_ptr<VEKPeerSharedObject> VEKPeerMakeShared();

/// Drops ioShared's reference (destroying the object when it was the last
/// one) and leaves it empty.
void VEKPeerDropShared(std::shared_ptr<VEKPeerSharedObject>& ioShared) noexcept;

/// A new weak pointer on iShared's object.
std::weak_ptr<VEKPeerSharedObject> VEKPeerMakeWeak(
    const std::shared_ptr<VEKPeerSharedObject>& iShared) noexcept;

/// Drops ioWeak and leaves it empty.
void VEKPeerDropWeak(std::weak_ptr<VEKPeerSharedObject>& ioWeak) noexcept;

/// The object iWeak points at with a new reference, or empty when it is
/// gone: std::weak_ptr::lock.
std::shared_ptr<VEKPeerSharedObject> VEKPeerLock(
    const std::weak_ptr<VEKPeerSharedObject>& iWeak) noexcept;

/// The hand-written notification loop: calls every function of iCallbacks
/// with iNotification, in order, and gives how many ran.
int VEKPeerCallAll(const std::vector<std::function<void(void*)>>& iCallbacks,
                   void* iNotification);

#endif  // BENCH_SUPPORT_VEKPEERBASELINES_H
