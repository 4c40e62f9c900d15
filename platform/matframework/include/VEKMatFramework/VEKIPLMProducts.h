/// @file
/// @class VEKIPLMProducts
/// VEKIPLMProducts: a product structure, the context of materials applied in it.
/// Implementations decide their own threading.
#ifndef VEKMATFRAMEWORK_VEKIPLMPRODUCTS_H
#define VEKMATFRAMEWORK_VEKIPLMPRODUCTS_H

#include <VEKMatFramework/VEKMatFrameworkExport.h>
#include <VEKSystem/VEKBaseUnknown.h>
#include <VEKSystem/VEKBaseUnknown_var.h>
#include <VEKSystem/VEKListPtr.h>
#include <VEKSystem/VEKMetaClass.h>

/// The interface identifier of VEKIPLMProducts, for QueryInterface.
extern VEKMATFRAMEWORK_EXPORT const IID IID_VEKIPLMProducts;

class VEKMATFRAMEWORK_EXPORT VEKIPLMProducts : public VEKBaseUnknown {
  VEK_DECLARE_CLASS_OPERATIONS(VEKIPLMProducts)
 public:
  /// Appends the components of the structure to oComponents. The list holds
  /// no references.
  virtual HRESULT ListComponents(VEKListPtrVEKIPLMComponent& oComponents) = 0;
};

/// A handle on a VEKIPLMProducts (see VEKTypedVar).
using VEKIPLMProducts_var = VEKTypedVar<VEKIPLMProducts>;

#endif  // VEKMATFRAMEWORK_VEKIPLMPRODUCTS_H
