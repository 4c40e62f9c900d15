/*
 * Owns one count on a WeakControl block: the constructor adds none, so its caller hands one over,
 * and the destructor releases it.
 */
#include <VEKSystem/VEKSysWeakRef.h>

#include "VEKWeakControl.h"

VEK_IMPLEMENT_CLASS(VEKSysWeakRef, VEKBaseUnknown, VEKClassKindImplementation, VEK_NULL_LATE_TYPE,
                    "VEKSystem")

VEKSysWeakRef::VEKSysWeakRef(VEKBaseUnknown::WeakControl* iControl) noexcept
    : _control(iControl) {}

VEKSysWeakRef::~VEKSysWeakRef() { _control->Release(); }

VEKBaseUnknown* VEKSysWeakRef::GetComponent() const { return _control->Resolve(); }
