/// @file
/// @class VEKIPLMComponent
/// VEKIPLMComponent: a component of the product structure. Implementations
/// decide their own threading.
#ifndef VEKMATFRAMEWORK_VEKIPLMCOMPONENT_H
#define VEKMATFRAMEWORK_VEKIPLMCOMPONENT_H

#include <VEKMatFramework/VEKMatFrameworkExport.h>
#include <VEKSystem/VEKBaseUnknown.h>
#include <VEKSystem/VEKBaseUnknown_var.h>
#include <VEKSystem/VEKMetaClass.h>
#include <VEKSystem/VEKUnicodeString.h>

/// The interface identifier of VEKIPLMComponent, for QueryInterface.
extern VEKMATFRAMEWORK_EXPORT const IID IID_VEKIPLMComponent;

class VEKMATFRAMEWORK_EXPORT VEKIPLMComponent : public VEKBaseUnknown {
  VEK_DECLARE_CLASS_OPERATIONS(VEKIPLMComponent)
 public:
  /// The PLM type name of the component.
  virtual VEKUnicodeString GetPLMType() const = 0;
};

/// A handle on a VEKIPLMComponent (see VEKTypedVar).
using VEKIPLMComponent_var = VEKTypedVar<VEKIPLMComponent>;

#endif  // VEKMATFRAMEWORK_VEKIPLMCOMPONENT_H
