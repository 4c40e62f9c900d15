// Internal: whether an object answers its queries with the platform's own
// QueryInterface, so that a caller that knows the object's class table can
// tell the answer without asking (and without the reference it would take).
#ifndef VEKSYSTEM_SRC_VEKPLATFORMQUERY_H
#define VEKSYSTEM_SRC_VEKPLATFORMQUERY_H

#include <VEKSystem/VEKBaseUnknown.h>

// True when iObject's QueryInterface is VEKBaseUnknown's (known only with GNU
// compilers; false otherwise).
bool VEKKeepsPlatformQuery(VEKBaseUnknown* iObject) noexcept;

#endif  // VEKSYSTEM_SRC_VEKPLATFORMQUERY_H
