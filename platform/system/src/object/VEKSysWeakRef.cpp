#include <VEKSystem/VEKSysWeakRef.h>

#include "object/VEKWeakControl.h"

// Every VEKSysWeakRef is the control block of an object (VEKWeakControl.h).

VEKBaseUnknown* VEKSysWeakRef::GetComponent() const {
  // Resolving writes only the block's atomic counters.
  auto* const control =
      static_cast<VEKBaseUnknown::WeakControl*>(const_cast<VEKSysWeakRef*>(this));
  return control->Resolve();
}

void VEKSysWeakRef::Release() noexcept {
  VEKCountWeakReference(-1);
  static_cast<VEKBaseUnknown::WeakControl*>(this)->Drop();
}
