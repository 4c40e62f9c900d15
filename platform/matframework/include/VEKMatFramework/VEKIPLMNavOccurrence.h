/// @file
/// @class VEKIPLMNavOccurrence
/// VEKIPLMNavOccurrence: an occurrence (an instance placed in an assembly) in
/// the PLM navigation. Implementations decide their own threading.
#ifndef VEKMATFRAMEWORK_VEKIPLMNAVOCCURRENCE_H
#define VEKMATFRAMEWORK_VEKIPLMNAVOCCURRENCE_H

#include <VEKMatFramework/VEKMatFrameworkExport.h>
#include <VEKSystem/VEKBaseUnknown.h>
#include <VEKSystem/VEKBaseUnknown_var.h>
#include <VEKSystem/VEKMetaClass.h>

class VEKIPLMNavReference;

/// The interface identifier of VEKIPLMNavOccurrence, for QueryInterface.
extern VEKMATFRAMEWORK_EXPORT const IID IID_VEKIPLMNavOccurrence;

class VEKMATFRAMEWORK_EXPORT VEKIPLMNavOccurrence : public VEKBaseUnknown {
  VEK_DECLARE_CLASS_OPERATIONS(VEKIPLMNavOccurrence)
 public:
  /// The reference this occurrence instantiates: one reference for the caller
  /// in oReference, or null on failure.
  virtual HRESULT GetReference(VEKIPLMNavReference*& oReference) = 0;
};

/// A handle on a VEKIPLMNavOccurrence (see VEKTypedVar).
using VEKIPLMNavOccurrence_var = VEKTypedVar<VEKIPLMNavOccurrence>;

#endif  // VEKMATFRAMEWORK_VEKIPLMNAVOCCURRENCE_H
