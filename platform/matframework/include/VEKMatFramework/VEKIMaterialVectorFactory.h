/// @file
/// @class VEKIMaterialVectorFactory
/// VEKIMaterialVectorFactory: makes material vectors, the objects that carry a
/// material to where it is applied. Served by the component "VEKMRCFactory".
/// Implementations decide their own threading.
#ifndef VEKMATFRAMEWORK_VEKIMATERIALVECTORFACTORY_H
#define VEKMATFRAMEWORK_VEKIMATERIALVECTORFACTORY_H

#include <VEKMatFramework/VEKMatFrameworkExport.h>
#include <VEKSystem/VEKBaseUnknown.h>
#include <VEKSystem/VEKBaseUnknown_var.h>
#include <VEKSystem/VEKMetaClass.h>

/// The interface identifier of VEKIMaterialVectorFactory, for QueryInterface.
extern VEKMATFRAMEWORK_EXPORT const IID IID_VEKIMaterialVectorFactory;

class VEKMATFRAMEWORK_EXPORT VEKIMaterialVectorFactory : public VEKBaseUnknown {
  VEK_DECLARE_CLASS_OPERATIONS(VEKIMaterialVectorFactory)
 public:
  /// A new vector carrying iMaterial: one reference for the caller in
  /// oVector, or null on failure.
  virtual HRESULT CreateMaterialVector(VEKBaseUnknown* iMaterial, VEKBaseUnknown*& oVector) = 0;
};

/// A handle on a VEKIMaterialVectorFactory (see VEKTypedVar).
using VEKIMaterialVectorFactory_var = VEKTypedVar<VEKIMaterialVectorFactory>;

#endif  // VEKMATFRAMEWORK_VEKIMATERIALVECTORFACTORY_H
