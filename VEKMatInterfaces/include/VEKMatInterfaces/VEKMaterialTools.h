/// @file
/// VEKMaterialTools: static functions through which any material application
/// reaches the material reference factory, the domain services, the knowledge
/// types of the material domains and kinds of material, and the navigation
/// bridge, without linking against their implementations. Each function makes
/// its service at the moment of the call, forwards one call to it with the
/// caller's arguments unchanged (or hands it out) and releases what it
/// obtained for its own use. A missing service gives each function's
/// documented answer, never an error report.
///
/// The class cannot be instantiated: it has no state and no meta-class of its
/// own.
///
/// Threading: every function may be called from several threads at once.
#ifndef VEKMATINTERFACES_VEKMATERIALTOOLS_H
#define VEKMATINTERFACES_VEKMATERIALTOOLS_H

#include <VEKMatFramework/VEKIType.h>
#include <VEKMatInterfaces/VEKMatInterfacesExport.h>
#include <VEKSystem/VEKBaseUnknown.h>
#include <VEKSystem/VEKListPtr.h>

class VEKIMaterialDomain;
class VEKIMaterialDomainContent;
class VEKIMaterialReferenceFactory;
class VEKIPLMNavEntity;

/// Static access to the material services for every material application.
class VEKMATINTERFACES_EXPORT VEKMaterialTools : public VEKBaseUnknown {
 public:
  /// A new object; nothing of the source's identity is copied.
  VEKMaterialTools(const VEKMaterialTools& iOther);
  /// Assigns through the base's assignment; gives this object.
  VEKMaterialTools& operator=(const VEKMaterialTools& iOther);

  /// The reference factory of a new "VEKMRCFactory" in oFactory, which must
  /// be null on entry: S_OK when oFactory then holds it (one reference for
  /// the caller), E_FAIL when it is still null. A non-null oFactory on entry
  /// gives E_INVALIDARG; nothing is made and oFactory is left as it was.
  static HRESULT GetMaterialFactory(VEKIMaterialReferenceFactory*& oFactory);

  /// The domain that holds iContent, from the domain services'
  /// FindDomainOfContent, which fills oDomain directly; its result unchanged.
  /// E_INVALIDARG for a null iContent and E_FAIL when "VEKMatDomainServices"
  /// cannot be made; oDomain then holds what it held.
  static HRESULT GetDomain(VEKIMaterialDomainContent* iContent, VEKIMaterialDomain*& oDomain);
  /// The navigation entity of iDomain, from the domain services'
  /// FindDomainInstance, which fills oInstance directly; its result
  /// unchanged. E_INVALIDARG for a null iDomain and E_FAIL when the domain
  /// services cannot be made; oInstance then holds what it held.
  static HRESULT GetDomainInstance(VEKIMaterialDomain* iDomain, VEKIPLMNavEntity*& oInstance);

  /// The typing services' GetDomainCompositesType on oType; its result.
  static HRESULT GetDomainCompositesType(VEKIType_var& oType);
  /// The typing services' GetDomainDraftingType on oType; its result.
  static HRESULT GetDomainDraftingType(VEKIType_var& oType);
  /// The typing services' GetDomainLinearElasticType on oType; its result.
  static HRESULT GetDomainLinearElasticType(VEKIType_var& oType);
  /// The typing services' GetDomainRenderingType on oType; its result.
  static HRESULT GetDomainRenderingType(VEKIType_var& oType);
  /// The typing services' GetDomainSimulationType on oType; its result.
  static HRESULT GetDomainSimulationType(VEKIType_var& oType);
  /// The typing services' GetMatRefCoreType on oType; its result.
  static HRESULT GetMaterialCoreType(VEKIType_var& oType);
  /// The typing services' GetMatRefCoveringType on oType; its result.
  static HRESULT GetMaterialCoveringType(VEKIType_var& oType);

  /// The navigation bridge's RemoveListedMaterials on iComponents and iFlag,
  /// both passed on unchanged; its result unchanged. E_FAIL when
  /// "VEKMatNavigationBridge" cannot be made.
  static HRESULT RemoveMaterials(VEKListPtrVEKIPLMComponent& iComponents, unsigned char iFlag);

 private:
  // Nobody makes or destroys an instance of a class of static functions.
  VEKMaterialTools();
  ~VEKMaterialTools() override;
};

#endif  // VEKMATINTERFACES_VEKMATERIALTOOLS_H
