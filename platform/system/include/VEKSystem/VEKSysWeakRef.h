/// @file
/// @class VEKSysWeakRef
/// A weak reference on a base object: it never keeps the object alive and
/// answers null once the object is gone. It is itself a reference-counted base
/// object; GetComponentWeakRef hands out one reference, ended by Release.
///
/// Threading: GetComponent may race with the last Release of the component;
/// it then answers either a live object or null, never a dying one.
#ifndef VEKSYSTEM_VEKSYSWEAKREF_H
#define VEKSYSTEM_VEKSYSWEAKREF_H

#include <VEKSystem/VEKBaseUnknown.h>
#include <VEKSystem/VEKMetaClass.h>

class VEKSYSTEM_EXPORT VEKSysWeakRef : public VEKBaseUnknown {
  VEK_DECLARE_CLASS_OPERATIONS(VEKSysWeakRef)

 public:
  /// The component with one reference for the caller, or null if it is gone.
  VEKBaseUnknown* GetComponent() const;

 private:
  friend class VEKBaseUnknown;
  explicit VEKSysWeakRef(VEKBaseUnknown::WeakControl* iControl) noexcept;
  ~VEKSysWeakRef() override;
  VEKSysWeakRef(const VEKSysWeakRef&) = delete;
  VEKSysWeakRef& operator=(const VEKSysWeakRef&) = delete;

  VEKBaseUnknown::WeakControl* _control;
};

#endif  // VEKSYSTEM_VEKSYSWEAKREF_H
