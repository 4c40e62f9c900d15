// VEKSystemTestHooks: where the test kit (VEKSystemTestKit) plugs into the
// object model. The platform holds one pointer to a table of hooks, null
// unless the test kit installed one; a production path pays one atomic load
// of it and nothing else. Not installed: only the platform and its test kit
// build against it.
//
// Threading: the table installed must stay valid and unchanged until it is
// replaced; hooks may be called from several threads at once.
#ifndef VEKSYSTEM_VEKSYSTEMTESTHOOKS_H
#define VEKSYSTEM_VEKSYSTEMTESTHOOKS_H

#include <VEKSystem/VEKSystemExport.h>

class VEKBaseUnknown;

struct VEKSystemTestHooks {
  // A base object was constructed / is being destroyed (base destructor).
  void (*objectBorn)(const VEKBaseUnknown* iObject) noexcept;
  void (*objectDying)(const VEKBaseUnknown* iObject) noexcept;
  // Asked by the class-wide allocator: true makes this allocation fail.
  bool (*allocationShallFail)() noexcept;
  // VEKInstantiateComponent was asked for iName (never null).
  void (*componentRequested)(const char* iName) noexcept;
};

// Installs iHooks (null: none) and gives the table that was installed.
VEKSYSTEM_EXPORT const VEKSystemTestHooks* VEKInstallSystemTestHooks(
    const VEKSystemTestHooks* iHooks) noexcept;

#endif  // VEKSYSTEM_VEKSYSTEMTESTHOOKS_H
