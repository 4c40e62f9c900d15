/*
 * Adds a separate notification class over VEKAppliedMatNotif, with its own meta-class.
 */
#include <VEKMatInterfaces/VEKAppMatChangeNotif.h>

#include "VEKMatCachedMetaClass.h"

VEKMAT_IMPLEMENT_CLASS_OPERATIONS(VEKAppMatChangeNotif, VEKAppliedMatNotif)

VEKAppMatChangeNotif::VEKAppMatChangeNotif() = default;

VEKAppMatChangeNotif::VEKAppMatChangeNotif(const VEKAppMatChangeNotif& iOther) = default;

VEKAppMatChangeNotif& VEKAppMatChangeNotif::operator=(const VEKAppMatChangeNotif& iOther) {
  // The base makes both new weak references before changing anything, so std::bad_alloc leaves
  // this object intact.
  VEKAppliedMatNotif::operator=(iOther);
  return *this;
}

VEKAppMatChangeNotif::~VEKAppMatChangeNotif() = default;
