/// @file
/// Environment lookup. Safe from any thread as long as nobody changes the
/// process environment at the same time.
#ifndef VEKSYSTEM_VEKGETENV_H
#define VEKSYSTEM_VEKGETENV_H

#include <VEKSystem/VEKSystemExport.h>

/// The value of the environment variable iName (possibly empty), or null when
/// it is not set or iName is null. The text is owned by the environment.
VEKSYSTEM_EXPORT const char* VEKGetEnv(const char* iName);

#endif  // VEKSYSTEM_VEKGETENV_H
