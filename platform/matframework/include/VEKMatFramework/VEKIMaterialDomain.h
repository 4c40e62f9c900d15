/// @file
/// @class VEKIMaterialDomain
/// VEKIMaterialDomain: a material domain object of a material, as seen by the
/// materials framework. Implementations decide their own threading.
#ifndef VEKMATFRAMEWORK_VEKIMATERIALDOMAIN_H
#define VEKMATFRAMEWORK_VEKIMATERIALDOMAIN_H

#include <VEKMatFramework/VEKIType.h>
#include <VEKMatFramework/VEKMatFrameworkExport.h>

class VEKISpecObject;

/// The interface identifier of VEKIMaterialDomain, for QueryInterface.
extern VEKMATFRAMEWORK_EXPORT const IID IID_VEKIMaterialDomain;

class VEKMATFRAMEWORK_EXPORT VEKIMaterialDomain : public VEKBaseUnknown {
  VEK_DECLARE_CLASS_OPERATIONS(VEKIMaterialDomain)
 public:
  /// The domain's display name.
  virtual HRESULT GetDomainName(VEKUnicodeString& oName) const = 0;
  /// The discipline of the domain's representation.
  virtual HRESULT GetDiscipline(VEKUnicodeString& oDiscipline) const = 0;
  /// The feature the domain hangs under; one reference for the caller, or null.
  virtual HRESULT GetOwnerFeature(VEKISpecObject*& oFeature) const = 0;
  /// Non-zero when the domain is of knowledge type iType.
  virtual unsigned char IsOfType(const VEKIType_var& iType) const = 0;
};

/// A handle on a VEKIMaterialDomain (see VEKTypedVar).
using VEKIMaterialDomain_var = VEKTypedVar<VEKIMaterialDomain>;

#endif  // VEKMATFRAMEWORK_VEKIMATERIALDOMAIN_H
