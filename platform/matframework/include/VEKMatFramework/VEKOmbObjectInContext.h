/// @file
/// @class VEKOmbObjectInContext
/// VEKOmbObjectInContext: an object seen in the context of a product
/// structure, as extension code receives it. An ordinary base object, known to
/// the platform as the class "VEKOmbObjectInContext"; it holds no state of its
/// own and may be shared between threads.
#ifndef VEKMATFRAMEWORK_VEKOMBOBJECTINCONTEXT_H
#define VEKMATFRAMEWORK_VEKOMBOBJECTINCONTEXT_H

#include <VEKMatFramework/VEKMatFrameworkExport.h>
#include <VEKSystem/VEKBaseUnknown.h>
#include <VEKSystem/VEKBaseUnknown_var.h>
#include <VEKSystem/VEKMetaClass.h>

class VEKMATFRAMEWORK_EXPORT VEKOmbObjectInContext : public VEKBaseUnknown {
  VEK_DECLARE_CLASS_OPERATIONS(VEKOmbObjectInContext)
 public:
  /// Born with one reference, owned by whoever made it.
  ///@{
  VEKOmbObjectInContext() noexcept;
  ~VEKOmbObjectInContext() override;
  VEKOmbObjectInContext(const VEKOmbObjectInContext&) = delete;
  VEKOmbObjectInContext& operator=(const VEKOmbObjectInContext&) = delete;
  ///@}
};

/// A handle on a VEKOmbObjectInContext (see VEKTypedVar).
using VEKOmbObjectInContext_var = VEKTypedVar<VEKOmbObjectInContext>;

#endif  // VEKMATFRAMEWORK_VEKOMBOBJECTINCONTEXT_H
