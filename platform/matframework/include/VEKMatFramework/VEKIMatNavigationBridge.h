/// @file
/// @class VEKIMatNavigationBridge
/// VEKIMatNavigationBridge: material operations on PLM components of the
/// navigation. Made by name as the component "VEKMatNavigationBridge".
/// Implementations decide their own threading.
#ifndef VEKMATFRAMEWORK_VEKIMATNAVIGATIONBRIDGE_H
#define VEKMATFRAMEWORK_VEKIMATNAVIGATIONBRIDGE_H

#include <VEKMatFramework/VEKMatFrameworkExport.h>
#include <VEKSystem/VEKBaseUnknown.h>
#include <VEKSystem/VEKBaseUnknown_var.h>
#include <VEKSystem/VEKListPtr.h>
#include <VEKSystem/VEKMetaClass.h>

/// The interface identifier of VEKIMatNavigationBridge, for QueryInterface.
extern VEKMATFRAMEWORK_EXPORT const IID IID_VEKIMatNavigationBridge;

class VEKMATFRAMEWORK_EXPORT VEKIMatNavigationBridge : public VEKBaseUnknown {
  VEK_DECLARE_CLASS_OPERATIONS(VEKIMatNavigationBridge)
 public:
  /// Removes the materials applied on the components of iComponents. The
  /// meaning of iFlag's values belongs to the implementation.
  virtual HRESULT RemoveListedMaterials(VEKListPtrVEKIPLMComponent& iComponents,
                                        unsigned char iFlag) = 0;
};

/// A handle on a VEKIMatNavigationBridge (see VEKTypedVar).
using VEKIMatNavigationBridge_var = VEKTypedVar<VEKIMatNavigationBridge>;

#endif  // VEKMATFRAMEWORK_VEKIMATNAVIGATIONBRIDGE_H
