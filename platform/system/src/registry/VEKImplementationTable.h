// Internal: the interface dictionary, the table of the implementations of
// interfaces by (late type, interface identifier). Built on first use, so
// that other libraries' static initialisation may already fill it, and freed
// when the library leaves once it is empty (VEKLibraryTable), so that other
// libraries' exit-time destructors may still remove their entries.
//
// Threading: safe from several threads at once; a lookup takes the table's
// shared side only (VEKRegistrationStack).
#ifndef VEKSYSTEM_SRC_VEKIMPLEMENTATIONTABLE_H
#define VEKSYSTEM_SRC_VEKIMPLEMENTATIONTABLE_H

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include <VEKSystem/VEKBaseUnknown.h>
#include <VEKSystem/VEKGuid.h>

#include <VEKSystem/internal/VEKLibraryTable.h>
#include <VEKSystem/internal/VEKRegistrationStack.h>

#include "registry/VEKRegisteredCode.h"

// Makes the implementation of an interface for the queried object; gives the
// interface with one reference, or null.
using VEKImplementationMaker = std::function<IUnknown*(VEKBaseUnknown* iOwner)>;

struct VEKImplementationKey {
  std::string lateType;
  GUID iid;
};

// Orders by late type, then identifier; also compares with a (name, iid)
// pair so that a lookup needs no string copy.
struct VEKImplementationKeyLess {
  using is_transparent = void;
  using Probe = std::pair<const char*, const GUID*>;
  static int Compare(const char* a, const GUID& ga, const char* b, const GUID& gb) {
    const int byName = std::strcmp(a, b);
    if (byName != 0) return byName;
    return std::memcmp(&ga, &gb, sizeof(GUID));
  }
  bool operator()(const VEKImplementationKey& a, const VEKImplementationKey& b) const {
    return Compare(a.lateType.c_str(), a.iid, b.lateType.c_str(), b.iid) < 0;
  }
  bool operator()(const VEKImplementationKey& a, const Probe& b) const {
    return Compare(a.lateType.c_str(), a.iid, b.first, *b.second) < 0;
  }
  bool operator()(const Probe& a, const VEKImplementationKey& b) const {
    return Compare(a.first, *a.second, b.lateType.c_str(), b.iid) < 0;
  }
};

using VEKImplementationEntry = VEKRegisteredCode<VEKImplementationMaker>;
using VEKImplementationTable =
    VEKRegistrationStack<VEKImplementationKey, std::shared_ptr<const VEKImplementationEntry>,
                         VEKImplementationKeyLess>;

// How a fatal error names an implementation.
inline std::string VEKRegistrationName(const VEKImplementationKey& iKey) {
  return "implementation for late type " + iKey.lateType;
}

VEKLibraryTable<VEKImplementationTable>& VEKImplementationStore();
inline VEKImplementationTable& VEKImplementations() { return VEKImplementationStore().Get(); }

// Frees the dictionary as the library leaves (see VEKLibraryTable).
void VEKLeaveImplementationTables() noexcept;

// Enters an implementation in the dictionary (VEKImplementations): its token.
VEKImplementationTable::Token VEKAddImplementation(
    VEKImplementationKey iKey, std::shared_ptr<const VEKImplementationEntry> iEntry);

// Finds and runs the implementation of iIID for iLateType on iOwner: the
// interface with one reference, or null.
IUnknown* VEKMakeImplementation(const char* iLateType, const IID& iIID, VEKBaseUnknown* iOwner);

// Gives iObject's interface iIID through its own query, then drops the
// reference the caller had on iObject: the interface or null. Throws
// std::bad_alloc when that query ran out of memory, so that the query that
// made iObject answers E_OUTOFMEMORY, not "no such interface".
IUnknown* VEKExchangeForInterface(VEKBaseUnknown* iObject, const IID& iIID);

#endif  // VEKSYSTEM_SRC_VEKIMPLEMENTATIONTABLE_H
