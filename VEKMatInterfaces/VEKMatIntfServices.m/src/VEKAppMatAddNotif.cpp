/*
 * Carries an applied-material notification whose type, support and context are held by
 * VEKAppliedMatNotif, which also copies and releases the weak references behind them.
 */
#include <VEKMatInterfaces/VEKAppMatAddNotif.h>

#include "VEKMatCachedMetaClass.h"

VEKMAT_IMPLEMENT_CLASS_OPERATIONS(VEKAppMatAddNotif, VEKAppliedMatNotif)

VEKAppMatAddNotif::VEKAppMatAddNotif() = default;

VEKAppMatAddNotif::VEKAppMatAddNotif(const VEKAppMatAddNotif& iOther) = default;

VEKAppMatAddNotif& VEKAppMatAddNotif::operator=(const VEKAppMatAddNotif& iOther) {
  VEKAppliedMatNotif::operator=(iOther);
  return *this;
}

VEKAppMatAddNotif::~VEKAppMatAddNotif() = default;
