/// @file
/// @class VEKSysWeakRef
/// A weak reference on a base object: it never keeps the object alive and
/// answers null once the object is gone. GetComponentWeakRef hands out one
/// weak reference, ended by Release.
///
/// It is the object's weak control block itself, a few counters shared by the
/// object and all its weak references, not an object of its own: making one
/// counts it in the block, with no allocation once the object has its block,
/// and the block goes when the object and every weak reference on it have
/// gone. So weak references on one object may share an address; each one
/// handed out is still ended by one Release of its own.
///
/// Threading: GetComponent may race with the last Release of the component;
/// it then answers either a live object or null, never a dying one. It takes
/// no lock.
#ifndef VEKSYSTEM_VEKSYSWEAKREF_H
#define VEKSYSTEM_VEKSYSWEAKREF_H

#include <VEKSystem/VEKSystemExport.h>

class VEKBaseUnknown;

class VEKSYSTEM_EXPORT VEKSysWeakRef {
 public:
  /// The component with one reference for the caller, or null if it is gone.
  VEKBaseUnknown* GetComponent() const;
  /// Ends this weak reference; it must not be used afterwards.
  void Release() noexcept;

  VEKSysWeakRef(const VEKSysWeakRef&) = delete;
  VEKSysWeakRef& operator=(const VEKSysWeakRef&) = delete;

 protected:
  // Only the object model's control block is one.
  VEKSysWeakRef() noexcept = default;
  ~VEKSysWeakRef() = default;
};

#endif  // VEKSYSTEM_VEKSYSWEAKREF_H
