/// @file
/// @class VEKIMaterialReferenceFactory
/// VEKIMaterialReferenceFactory: makes material references in the product
/// structure. Served by the component "VEKMRCFactory". Implementations decide
/// their own threading.
#ifndef VEKMATFRAMEWORK_VEKIMATERIALREFERENCEFACTORY_H
#define VEKMATFRAMEWORK_VEKIMATERIALREFERENCEFACTORY_H

#include <VEKMatFramework/VEKMatFrameworkExport.h>
#include <VEKSystem/VEKBaseUnknown.h>
#include <VEKSystem/VEKBaseUnknown_var.h>
#include <VEKSystem/VEKMetaClass.h>
#include <VEKSystem/VEKUnicodeString.h>

class VEKIPLMNavReference;

/// The interface identifier of VEKIMaterialReferenceFactory, for QueryInterface.
extern VEKMATFRAMEWORK_EXPORT const IID IID_VEKIMaterialReferenceFactory;

class VEKMATFRAMEWORK_EXPORT VEKIMaterialReferenceFactory : public VEKBaseUnknown {
  VEK_DECLARE_CLASS_OPERATIONS(VEKIMaterialReferenceFactory)
 public:
  /// A new material reference named iName: one reference for the caller in
  /// oReference, or null on failure.
  virtual HRESULT CreateMaterialReference(const VEKUnicodeString& iName,
                                          VEKIPLMNavReference*& oReference) = 0;
};

/// A handle on a VEKIMaterialReferenceFactory (see VEKTypedVar).
using VEKIMaterialReferenceFactory_var = VEKTypedVar<VEKIMaterialReferenceFactory>;

#endif  // VEKMATFRAMEWORK_VEKIMATERIALREFERENCEFACTORY_H
