// Internal: the table of every meta-class by class name, as the registration
// listing and the library's leaving see it.
//
// Threading: VEKCopyMetaClasses may run on several threads at once;
// VEKLeaveMetaClassTable runs once, as the library leaves.
#ifndef VEKSYSTEM_SRC_VEKMETACLASSES_H
#define VEKSYSTEM_SRC_VEKMETACLASSES_H

#include <vector>

class VEKMetaClass;

// Frees the table as the library leaves (see VEKLibraryTable).
void VEKLeaveMetaClassTable() noexcept;
// Every meta-class of the table, by class name (VEKRegistrationListing.h).
std::vector<VEKMetaClass*> VEKCopyMetaClasses();

#endif  // VEKSYSTEM_SRC_VEKMETACLASSES_H
