/// @file
/// @class VEKIMaterialDomainContent
/// VEKIMaterialDomainContent: an object held inside a material domain (a
/// parameter set, a texture, a property of the domain). Implementations decide
/// their own threading.
#ifndef VEKMATFRAMEWORK_VEKIMATERIALDOMAINCONTENT_H
#define VEKMATFRAMEWORK_VEKIMATERIALDOMAINCONTENT_H

#include <VEKMatFramework/VEKMatFrameworkExport.h>
#include <VEKSystem/VEKBaseUnknown.h>
#include <VEKSystem/VEKBaseUnknown_var.h>
#include <VEKSystem/VEKMetaClass.h>

class VEKISpecObject;

/// The interface identifier of VEKIMaterialDomainContent, for QueryInterface.
extern VEKMATFRAMEWORK_EXPORT const IID IID_VEKIMaterialDomainContent;

class VEKMATFRAMEWORK_EXPORT VEKIMaterialDomainContent : public VEKBaseUnknown {
  VEK_DECLARE_CLASS_OPERATIONS(VEKIMaterialDomainContent)
 public:
  /// The feature that stands for this content: one reference for the caller
  /// in oFeature, or null on failure.
  virtual HRESULT GetContentFeature(VEKISpecObject*& oFeature) = 0;
};

/// A handle on a VEKIMaterialDomainContent (see VEKTypedVar).
using VEKIMaterialDomainContent_var = VEKTypedVar<VEKIMaterialDomainContent>;

#endif  // VEKMATFRAMEWORK_VEKIMATERIALDOMAINCONTENT_H
