// Internal: the table of component factories by component name. Built on
// first use and freed when the library leaves once it is empty
// (VEKLibraryTable), like the interface dictionary.
//
// Threading: safe from several threads at once; a lookup takes the table's
// shared side only (VEKRegistrationStack).
#ifndef VEKSYSTEM_SRC_VEKCOMPONENTTABLE_H
#define VEKSYSTEM_SRC_VEKCOMPONENTTABLE_H

#include <functional>
#include <memory>
#include <string>

#include <VEKSystem/VEKBaseUnknown.h>

#include <VEKSystem/internal/VEKLibraryTable.h>
#include <VEKSystem/internal/VEKRegistrationStack.h>

#include "registry/VEKRegisteredCode.h"

using VEKComponentEntry = VEKRegisteredCode<std::function<VEKBaseUnknown*()>>;
using VEKComponentTable =
    VEKRegistrationStack<std::string, std::shared_ptr<const VEKComponentEntry>>;

VEKLibraryTable<VEKComponentTable>& VEKComponentStore();
inline VEKComponentTable& VEKComponents() { return VEKComponentStore().Get(); }

// Frees the table as the library leaves (see VEKLibraryTable).
void VEKLeaveComponentTables() noexcept;

#endif  // VEKSYSTEM_SRC_VEKCOMPONENTTABLE_H
