/// @file
/// @class VEKIMaterialDomainServices
/// VEKIMaterialDomainServices: navigation between material domains, their
/// contents, feature objects and navigation instances. Made by name as the
/// component "VEKMatDomainServices". Implementations decide their own threading.
#ifndef VEKMATFRAMEWORK_VEKIMATERIALDOMAINSERVICES_H
#define VEKMATFRAMEWORK_VEKIMATERIALDOMAINSERVICES_H

#include <VEKMatFramework/VEKMatFrameworkExport.h>
#include <VEKSystem/VEKBaseUnknown.h>
#include <VEKSystem/VEKBaseUnknown_var.h>
#include <VEKSystem/VEKMetaClass.h>

class VEKIMaterialDomain;
class VEKIMaterialDomainContent;
class VEKIPLMNavEntity;
class VEKISpecObject;

/// The interface identifier of VEKIMaterialDomainServices, for QueryInterface.
extern VEKMATFRAMEWORK_EXPORT const IID IID_VEKIMaterialDomainServices;

class VEKMATFRAMEWORK_EXPORT VEKIMaterialDomainServices : public VEKBaseUnknown {
  VEK_DECLARE_CLASS_OPERATIONS(VEKIMaterialDomainServices)
 public:
  // Each operation stores its answer, with one reference for the caller, in
  // its out-pointer; on failure the out-pointer is null.

  /// The root feature of iDomain.
  virtual HRESULT FindRootFeature(VEKIMaterialDomain* iDomain, VEKISpecObject*& oFeature) = 0;
  /// The domain that holds iContent.
  virtual HRESULT FindDomainOfContent(VEKIMaterialDomainContent* iContent,
                                      VEKIMaterialDomain*& oDomain) = 0;
  /// The domain that iSpec belongs to.
  virtual HRESULT FindDomainOfSpec(VEKISpecObject* iSpec, VEKIMaterialDomain*& oDomain) = 0;
  /// The navigation entity that stands for iDomain.
  virtual HRESULT FindDomainInstance(VEKIMaterialDomain* iDomain, VEKIPLMNavEntity*& oInstance) = 0;
};

/// A handle on a VEKIMaterialDomainServices (see VEKTypedVar).
using VEKIMaterialDomainServices_var = VEKTypedVar<VEKIMaterialDomainServices>;

#endif  // VEKMATFRAMEWORK_VEKIMATERIALDOMAINSERVICES_H
