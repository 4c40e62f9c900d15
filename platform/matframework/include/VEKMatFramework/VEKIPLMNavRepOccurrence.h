/// @file
/// @class VEKIPLMNavRepOccurrence
/// VEKIPLMNavRepOccurrence: an occurrence of a representation (the geometry or
/// data of a reference) in the PLM navigation. Implementations decide their own
/// threading.
#ifndef VEKMATFRAMEWORK_VEKIPLMNAVREPOCCURRENCE_H
#define VEKMATFRAMEWORK_VEKIPLMNAVREPOCCURRENCE_H

#include <VEKMatFramework/VEKMatFrameworkExport.h>
#include <VEKSystem/VEKBaseUnknown.h>
#include <VEKSystem/VEKBaseUnknown_var.h>
#include <VEKSystem/VEKMetaClass.h>

class VEKIPLMNavReference;

/// The interface identifier of VEKIPLMNavRepOccurrence, for QueryInterface.
extern VEKMATFRAMEWORK_EXPORT const IID IID_VEKIPLMNavRepOccurrence;

class VEKMATFRAMEWORK_EXPORT VEKIPLMNavRepOccurrence : public VEKBaseUnknown {
  VEK_DECLARE_CLASS_OPERATIONS(VEKIPLMNavRepOccurrence)
 public:
  /// The representation reference this occurrence instantiates: one reference
  /// for the caller in oReference, or null on failure.
  virtual HRESULT GetRepReference(VEKIPLMNavReference*& oReference) = 0;
};

/// A handle on a VEKIPLMNavRepOccurrence (see VEKTypedVar).
using VEKIPLMNavRepOccurrence_var = VEKTypedVar<VEKIPLMNavRepOccurrence>;

#endif  // VEKMATFRAMEWORK_VEKIPLMNAVREPOCCURRENCE_H
