/// @file
/// VEKMaterialAppliedBridgeAdaptor: the ready-made base of applied bridges.
/// Both operations of VEKIMaterialAppliedBridge answer E_NOTIMPL with a null
/// out-pointer, so that extension code overrides only what it supports. The
/// adaptor holds no data and declares no meta-class of its own: the class
/// operations are those of VEKIMaterialAppliedBridge.
///
/// Threading: the defaults touch no state and may run on any thread at once;
/// a derived bridge decides its own threading.
#ifndef VEKMATINTERFACES_VEKMATERIALAPPLIEDBRIDGEADAPTOR_H
#define VEKMATINTERFACES_VEKMATERIALAPPLIEDBRIDGEADAPTOR_H

#include <VEKMatFramework/VEKIMaterialAppliedBridge.h>
#include <VEKMatInterfaces/VEKMatInterfacesExport.h>
#include <VEKSystem/VEKUnicodeString.h>

class VEKOmbObjectInContext;

/// Default implementation of VEKIMaterialAppliedBridge for extensions to
/// derive from.
class VEKMATINTERFACES_EXPORT VEKMaterialAppliedBridgeAdaptor : public VEKIMaterialAppliedBridge {
 public:
  /// Born with one reference, owned by whoever made it.
  VEKMaterialAppliedBridgeAdaptor();
  /// Ends the base interface object.
  ~VEKMaterialAppliedBridgeAdaptor() override;

  /// Sets oCore to null and answers E_NOTIMPL; reads no other argument (a
  /// null iObject is accepted).
  HRESULT GetTargetMaterialCore(const VEKOmbObjectInContext* iObject, VEKBaseUnknown*& oCore,
                                const VEKUnicodeString& iUsage) override;
  /// Sets oMaterial to null and answers E_NOTIMPL; reads no other argument
  /// (a null iObject is accepted).
  HRESULT GetMaterialFromAssociatedProperty(const VEKOmbObjectInContext* iObject,
                                            VEKBaseUnknown*& oMaterial,
                                            const VEKUnicodeString& iProperty) override;
};

#endif  // VEKMATINTERFACES_VEKMATERIALAPPLIEDBRIDGEADAPTOR_H
