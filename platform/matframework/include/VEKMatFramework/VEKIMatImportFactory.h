/// @file
/// @class VEKIMatImportFactory
/// VEKIMatImportFactory: imports materials from a library source. Made by name
/// as the component "VEKMRCImportFactory". Implementations decide their own
/// threading.
#ifndef VEKMATFRAMEWORK_VEKIMATIMPORTFACTORY_H
#define VEKMATFRAMEWORK_VEKIMATIMPORTFACTORY_H

#include <VEKMatFramework/VEKMatFrameworkExport.h>
#include <VEKSystem/VEKBaseUnknown.h>
#include <VEKSystem/VEKBaseUnknown_var.h>
#include <VEKSystem/VEKListPtr.h>
#include <VEKSystem/VEKMetaClass.h>
#include <VEKSystem/VEKUnicodeString.h>

/// The interface identifier of VEKIMatImportFactory, for QueryInterface.
extern VEKMATFRAMEWORK_EXPORT const IID IID_VEKIMatImportFactory;

class VEKMATFRAMEWORK_EXPORT VEKIMatImportFactory : public VEKBaseUnknown {
  VEK_DECLARE_CLASS_OPERATIONS(VEKIMatImportFactory)
 public:
  /// Appends the materials imported from iSource to oMaterials, each with
  /// one reference that the caller releases. On failure nothing is appended.
  virtual HRESULT ImportMaterials(const VEKUnicodeString& iSource,
                                  VEKListPtrVEKBaseUnknown& oMaterials) = 0;
};

/// A handle on a VEKIMatImportFactory (see VEKTypedVar).
using VEKIMatImportFactory_var = VEKTypedVar<VEKIMatImportFactory>;

#endif  // VEKMATFRAMEWORK_VEKIMATIMPORTFACTORY_H
