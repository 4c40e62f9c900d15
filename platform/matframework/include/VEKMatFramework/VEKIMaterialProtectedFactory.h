/// @file
/// @class VEKIMaterialProtectedFactory
/// VEKIMaterialProtectedFactory: makes materials whose content is protected from
/// edition. Served by the component "VEKMRCFactory". Implementations decide
/// their own threading.
#ifndef VEKMATFRAMEWORK_VEKIMATERIALPROTECTEDFACTORY_H
#define VEKMATFRAMEWORK_VEKIMATERIALPROTECTEDFACTORY_H

#include <VEKMatFramework/VEKMatFrameworkExport.h>
#include <VEKSystem/VEKBaseUnknown.h>
#include <VEKSystem/VEKBaseUnknown_var.h>
#include <VEKSystem/VEKMetaClass.h>
#include <VEKSystem/VEKUnicodeString.h>

/// The interface identifier of VEKIMaterialProtectedFactory, for QueryInterface.
extern VEKMATFRAMEWORK_EXPORT const IID IID_VEKIMaterialProtectedFactory;

class VEKMATFRAMEWORK_EXPORT VEKIMaterialProtectedFactory : public VEKBaseUnknown {
  VEK_DECLARE_CLASS_OPERATIONS(VEKIMaterialProtectedFactory)
 public:
  /// A new protected material named iName: one reference for the caller in
  /// oMaterial, or null on failure.
  virtual HRESULT CreateProtectedMaterial(const VEKUnicodeString& iName,
                                          VEKBaseUnknown*& oMaterial) = 0;
};

/// A handle on a VEKIMaterialProtectedFactory (see VEKTypedVar).
using VEKIMaterialProtectedFactory_var = VEKTypedVar<VEKIMaterialProtectedFactory>;

#endif  // VEKMATFRAMEWORK_VEKIMATERIALPROTECTEDFACTORY_H
