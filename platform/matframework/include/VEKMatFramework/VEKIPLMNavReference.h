/// @file
/// @class VEKIPLMNavReference
/// VEKIPLMNavReference: a reference (the definition that occurrences
/// instantiate) in the PLM navigation. Implementations decide their own
/// threading.
#ifndef VEKMATFRAMEWORK_VEKIPLMNAVREFERENCE_H
#define VEKMATFRAMEWORK_VEKIPLMNAVREFERENCE_H

#include <VEKMatFramework/VEKMatFrameworkExport.h>
#include <VEKSystem/VEKBaseUnknown.h>
#include <VEKSystem/VEKBaseUnknown_var.h>
#include <VEKSystem/VEKMetaClass.h>

class VEKIPLMComponent;

/// The interface identifier of VEKIPLMNavReference, for QueryInterface.
extern VEKMATFRAMEWORK_EXPORT const IID IID_VEKIPLMNavReference;

class VEKMATFRAMEWORK_EXPORT VEKIPLMNavReference : public VEKBaseUnknown {
  VEK_DECLARE_CLASS_OPERATIONS(VEKIPLMNavReference)
 public:
  /// The component this reference stands for: one reference for the caller
  /// in oComponent, or null on failure.
  virtual HRESULT GetComponent(VEKIPLMComponent*& oComponent) = 0;
};

/// A handle on a VEKIPLMNavReference (see VEKTypedVar).
using VEKIPLMNavReference_var = VEKTypedVar<VEKIPLMNavReference>;

#endif  // VEKMATFRAMEWORK_VEKIPLMNAVREFERENCE_H
