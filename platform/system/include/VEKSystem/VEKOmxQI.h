/// @file
/// Null-safe interface query. Safe from any thread.
#ifndef VEKSYSTEM_VEKOMXQI_H
#define VEKSYSTEM_VEKOMXQI_H

#include <VEKSystem/VEKBaseUnknown.h>

/// The interface iIID of iObject with one reference for the caller, or null
/// (also for a null object). iSharingMode is 1: the interface may be shared.
VEKSYSTEM_EXPORT VEKBaseUnknown* VEKOmxQI(const VEKBaseUnknown* iObject, const IID& iIID,
                                         int iSharingMode);

#endif  // VEKSYSTEM_VEKOMXQI_H
