/// @file
/// @class VEKIDecalReferenceFactory
/// VEKIDecalReferenceFactory: makes sticker (decal) references in the product
/// structure. Made by name as the component "VEKDecalReferenceFactory".
/// Implementations decide their own threading.
#ifndef VEKMATFRAMEWORK_VEKIDECALREFERENCEFACTORY_H
#define VEKMATFRAMEWORK_VEKIDECALREFERENCEFACTORY_H

#include <VEKMatFramework/VEKMatFrameworkExport.h>
#include <VEKSystem/VEKBaseUnknown.h>
#include <VEKSystem/VEKBaseUnknown_var.h>
#include <VEKSystem/VEKMetaClass.h>
#include <VEKSystem/VEKUnicodeString.h>

class VEKIPLMNavReference;

/// The interface identifier of VEKIDecalReferenceFactory, for QueryInterface.
extern VEKMATFRAMEWORK_EXPORT const IID IID_VEKIDecalReferenceFactory;

class VEKMATFRAMEWORK_EXPORT VEKIDecalReferenceFactory : public VEKBaseUnknown {
  VEK_DECLARE_CLASS_OPERATIONS(VEKIDecalReferenceFactory)
 public:
  /// A new decal reference named iName: one reference for the caller in
  /// oReference, or null on failure.
  virtual HRESULT CreateDecalReference(const VEKUnicodeString& iName,
                                       VEKIPLMNavReference*& oReference) = 0;
};

/// A handle on a VEKIDecalReferenceFactory (see VEKTypedVar).
using VEKIDecalReferenceFactory_var = VEKTypedVar<VEKIDecalReferenceFactory>;

#endif  // VEKMATFRAMEWORK_VEKIDECALREFERENCEFACTORY_H
