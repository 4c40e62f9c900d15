/// @file
/// @class VEKIMaterialDomainRelay
/// VEKIMaterialDomainRelay: how extension code relays applicative data
/// (its own feature objects on a material domain) to the framework. Implementations decide
/// their own threading.
#ifndef VEKMATFRAMEWORK_VEKIMATERIALDOMAINRELAY_H
#define VEKMATFRAMEWORK_VEKIMATERIALDOMAINRELAY_H

#include <VEKMatFramework/VEKMatFrameworkExport.h>
#include <VEKSystem/VEKBaseUnknown.h>
#include <VEKSystem/VEKBaseUnknown_var.h>
#include <VEKSystem/VEKMetaClass.h>
#include <VEKSystem/VEKUnicodeString.h>

class VEKISpecObject;

/// The interface identifier of VEKIMaterialDomainRelay, for QueryInterface.
extern VEKMATFRAMEWORK_EXPORT const IID IID_VEKIMaterialDomainRelay;

class VEKMATFRAMEWORK_EXPORT VEKIMaterialDomainRelay : public VEKBaseUnknown {
  VEK_DECLARE_CLASS_OPERATIONS(VEKIMaterialDomainRelay)
 public:
  /// Records iSpecName as the name of applicative data of the domain.
  virtual HRESULT AddApplicativeSpec(VEKUnicodeString& iSpecName) = 0;
  /// The feature object recorded under iSpecName: one reference for the
  /// caller in oSpec, or null on failure.
  virtual HRESULT GetApplicativeSpec(VEKUnicodeString& iSpecName, VEKISpecObject*& oSpec) = 0;
};

/// A handle on a VEKIMaterialDomainRelay (see VEKTypedVar).
using VEKIMaterialDomainRelay_var = VEKTypedVar<VEKIMaterialDomainRelay>;

#endif  // VEKMATFRAMEWORK_VEKIMATERIALDOMAINRELAY_H
