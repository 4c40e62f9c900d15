/// @file
/// @class VEKIMaterialAppliedBridge
/// VEKIMaterialAppliedBridge: how extension code leads from an object in context
/// to the material applied on it. Implementations decide their own threading.
#ifndef VEKMATFRAMEWORK_VEKIMATERIALAPPLIEDBRIDGE_H
#define VEKMATFRAMEWORK_VEKIMATERIALAPPLIEDBRIDGE_H

#include <VEKMatFramework/VEKMatFrameworkExport.h>
#include <VEKSystem/VEKBaseUnknown.h>
#include <VEKSystem/VEKBaseUnknown_var.h>
#include <VEKSystem/VEKMetaClass.h>
#include <VEKSystem/VEKUnicodeString.h>

class VEKOmbObjectInContext;

/// The interface identifier of VEKIMaterialAppliedBridge, for QueryInterface.
extern VEKMATFRAMEWORK_EXPORT const IID IID_VEKIMaterialAppliedBridge;

class VEKMATFRAMEWORK_EXPORT VEKIMaterialAppliedBridge : public VEKBaseUnknown {
  VEK_DECLARE_CLASS_OPERATIONS(VEKIMaterialAppliedBridge)
 public:
  /// The material core applied on iObject (null is accepted) for the usage
  /// iUsage: one reference for the caller in oCore, or null on failure.
  virtual HRESULT GetTargetMaterialCore(const VEKOmbObjectInContext* iObject,
                                        VEKBaseUnknown*& oCore, const VEKUnicodeString& iUsage) = 0;
  /// The material reached through the property iProperty associated with
  /// iObject: one reference for the caller in oMaterial, or null on failure.
  virtual HRESULT GetMaterialFromAssociatedProperty(const VEKOmbObjectInContext* iObject,
                                                    VEKBaseUnknown*& oMaterial,
                                                    const VEKUnicodeString& iProperty) = 0;
};

/// A handle on a VEKIMaterialAppliedBridge (see VEKTypedVar).
using VEKIMaterialAppliedBridge_var = VEKTypedVar<VEKIMaterialAppliedBridge>;

#endif  // VEKMATFRAMEWORK_VEKIMATERIALAPPLIEDBRIDGE_H
