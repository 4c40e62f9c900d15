/*
 * Relies on VEKAppliedMatNotif for its stored state and copying.
 */
#include <VEKMatInterfaces/VEKAppMatRemoveNotif.h>

#include "VEKMatCachedMetaClass.h"

// The CreateItself defined here returns null, so an instance comes from a constructor, not from
// its class name.
VEKMAT_IMPLEMENT_CLASS_OPERATIONS(VEKAppMatRemoveNotif, VEKAppliedMatNotif)

VEKAppMatRemoveNotif::VEKAppMatRemoveNotif() = default;

VEKAppMatRemoveNotif::VEKAppMatRemoveNotif(const VEKAppMatRemoveNotif& iOther) = default;

VEKAppMatRemoveNotif& VEKAppMatRemoveNotif::operator=(const VEKAppMatRemoveNotif& iOther) {
  VEKAppliedMatNotif::operator=(iOther);
  return *this;
}

VEKAppMatRemoveNotif::~VEKAppMatRemoveNotif() = default;
