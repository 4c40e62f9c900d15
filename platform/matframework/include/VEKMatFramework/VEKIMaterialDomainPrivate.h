/// @file
/// @class VEKIMaterialDomainPrivate
/// VEKIMaterialDomainPrivate: what a material domain object tells the framework
/// about itself beyond VEKIMaterialDomain. Implementations decide their own
/// threading.
#ifndef VEKMATFRAMEWORK_VEKIMATERIALDOMAINPRIVATE_H
#define VEKMATFRAMEWORK_VEKIMATERIALDOMAINPRIVATE_H

#include <VEKMatFramework/VEKMatFrameworkExport.h>
#include <VEKSystem/VEKBaseUnknown.h>
#include <VEKSystem/VEKBaseUnknown_var.h>
#include <VEKSystem/VEKMetaClass.h>

/// The interface identifier of VEKIMaterialDomainPrivate, for QueryInterface.
extern VEKMATFRAMEWORK_EXPORT const IID IID_VEKIMaterialDomainPrivate;

class VEKMATFRAMEWORK_EXPORT VEKIMaterialDomainPrivate : public VEKBaseUnknown {
  VEK_DECLARE_CLASS_OPERATIONS(VEKIMaterialDomainPrivate)
 public:
  /// The domain's 1-based index in the domain registry; 0 when it has none.
  virtual int GetRegistryIndex() const = 0;
};

/// A handle on a VEKIMaterialDomainPrivate (see VEKTypedVar).
using VEKIMaterialDomainPrivate_var = VEKTypedVar<VEKIMaterialDomainPrivate>;

#endif  // VEKMATFRAMEWORK_VEKIMATERIALDOMAINPRIVATE_H
