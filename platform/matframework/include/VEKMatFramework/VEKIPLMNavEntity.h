/// @file
/// @class VEKIPLMNavEntity
/// VEKIPLMNavEntity: an entity shown in the PLM navigation. Implementations
/// decide their own threading.
#ifndef VEKMATFRAMEWORK_VEKIPLMNAVENTITY_H
#define VEKMATFRAMEWORK_VEKIPLMNAVENTITY_H

#include <VEKMatFramework/VEKMatFrameworkExport.h>
#include <VEKSystem/VEKBaseUnknown.h>
#include <VEKSystem/VEKBaseUnknown_var.h>
#include <VEKSystem/VEKMetaClass.h>
#include <VEKSystem/VEKUnicodeString.h>

/// The interface identifier of VEKIPLMNavEntity, for QueryInterface.
extern VEKMATFRAMEWORK_EXPORT const IID IID_VEKIPLMNavEntity;

class VEKMATFRAMEWORK_EXPORT VEKIPLMNavEntity : public VEKBaseUnknown {
  VEK_DECLARE_CLASS_OPERATIONS(VEKIPLMNavEntity)
 public:
  /// The entity's display name.
  virtual VEKUnicodeString GetDisplayName() const = 0;
};

/// A handle on a VEKIPLMNavEntity (see VEKTypedVar).
using VEKIPLMNavEntity_var = VEKTypedVar<VEKIPLMNavEntity>;

#endif  // VEKMATFRAMEWORK_VEKIPLMNAVENTITY_H
