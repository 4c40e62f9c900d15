/*
 * Keeps a process-wide table of makers, keyed by type name and interface id, and builds
 * implementation objects from it. A registration object adds one maker when constructed and takes
 * it out when destroyed, so an entry lasts as long as that object. A lookup that finds a maker
 * runs the registered creation function with the owner. The remaining helpers exchange an object
 * for one of its interfaces, or create one and check its own class for the interface.
 */
#include <VEKSystem/VEKFillDictionary.h>

#include <cstring>

#include <VEKSystem/VEKMetaClass.h>

#include "VEKDictionaryDeclarationLog.h"
#include "VEKPlatformInternals.h"

// Allocated once and never deleted, so registrations destroyed during exit still find the table to
// remove themselves from.
VEKImplementationTable& VEKImplementations() {
  static VEKImplementationTable* const table = new VEKImplementationTable;
  return *table;
}

IUnknown* VEKMakeImplementation(const char* iLateType, const IID& iIID, VEKBaseUnknown* iOwner) {
  if (iLateType == nullptr) return nullptr;
  const auto maker = VEKImplementations().Find(VEKImplementationKeyLess::Probe(iLateType, &iIID));
  if (!maker) return nullptr;
  // The maker runs outside the dictionary's lock: it may itself query objects.
  return (*maker)(iOwner);
}

// Uses up the caller's reference to iObject whether the query succeeds or not. The release comes
// after the query, since releasing first could destroy the object being asked.
IUnknown* VEKExchangeForInterface(VEKBaseUnknown* iObject, const IID& iIID) {
  if (iObject == nullptr) return nullptr;
  void* found = nullptr;
  if (FAILED(iObject->QueryInterface(iIID, &found))) found = nullptr;
  iObject->Release();
  return static_cast<IUnknown*>(static_cast<VEKBaseUnknown*>(found));
}

namespace {

// An extension implements interfaces for the late type it names; any other
// implementation for objects of its own class.
const char* LateTypeOf(const VEKMetaClass* iImplementationMeta) {
  const char* lateType = iImplementationMeta->LateType();
  if (iImplementationMeta->Kind() == VEKClassKindDataExtension &&
      std::strcmp(lateType, VEK_NULL_LATE_TYPE) != 0)
    return lateType;
  return iImplementationMeta->ClassName();
}

}  // namespace

VEKFillDictionary::VEKFillDictionary(VEKMetaClass* iImplementationMeta,
                                     VEKMetaClass* iInterfaceMeta, VEKCreationFunction iCreate,
                                     const char*, int)
    : _token(0) {
  // Returning here leaves the token at 0, which tells the destructor that nothing was added and
  // nothing needs undoing.
  if (iImplementationMeta == nullptr || iInterfaceMeta == nullptr || iCreate == nullptr) return;
  _token = VEKImplementations().Add(
      VEKImplementationKey{LateTypeOf(iImplementationMeta), iInterfaceMeta->ClassId()},
      [iCreate](VEKBaseUnknown* iOwner) { return iCreate(iOwner, nullptr); });
  VEKLogDictionaryDeclaration(
      _token, {iImplementationMeta, iInterfaceMeta, LateTypeOf(iImplementationMeta)});
}

VEKFillDictionary::~VEKFillDictionary() {
  if (_token == 0) return;
  VEKForgetDictionaryDeclaration(_token);
  VEKImplementations().Remove(_token);
}

IUnknown* ToCreateBOA(VEKBaseUnknown* iOwner, VEKBaseUnknown*, VEKMetaClass*, const IID& iIID,
                      VEKBaseUnknown* (*iCreateItself)()) {
  if (iCreateItself == nullptr) return nullptr;
  VEKBaseUnknown* made = iCreateItself();
  if (made == nullptr) return nullptr;
  if (iOwner != nullptr) made->SetImpl(iOwner);
  // Only the made object's own interfaces count: asking the dictionary again
  // could come back here for ever.
  if (!made->GetMetaObject()->Implements(iIID)) {
    made->Release();
    return nullptr;
  }
  // The reference from creation passes to the caller; no further one is taken here.
  return made;
}
