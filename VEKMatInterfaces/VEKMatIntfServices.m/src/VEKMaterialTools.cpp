/*
 * Answers questions about materials by passing them to framework services, keeping no data of its
 * own between calls. The domain lookups and the removal make a service by its row in
 * VEKMatServiceTable, hold it in a VEKMatServiceRef while it does the work, and hand back its
 * result code unchanged. The type getters need no such object: they forward to static functions of
 * VEKIMatTypingServices. Only the factory getter lets a made service outlive the call.
 */
#include <VEKMatInterfaces/VEKMaterialTools.h>

#include <VEKMatFramework/VEKIMatNavigationBridge.h>
#include <VEKMatFramework/VEKIMatTypingServices.h>
#include <VEKMatFramework/VEKIMaterialDomainServices.h>
#include <VEKMatFramework/VEKIMaterialReferenceFactory.h>

#include "VEKMatServiceLookup.h"

VEKMaterialTools::VEKMaterialTools() = default;
VEKMaterialTools::VEKMaterialTools(const VEKMaterialTools& iOther) : VEKBaseUnknown(iOther) {}
VEKMaterialTools::~VEKMaterialTools() = default;

VEKMaterialTools& VEKMaterialTools::operator=(const VEKMaterialTools& iOther) {
  VEKBaseUnknown::operator=(iOther);
  return *this;
}

HRESULT VEKMaterialTools::GetMaterialFactory(VEKIMaterialReferenceFactory*& oFactory) {
  // A pointer that already holds something would be overwritten and its
  // reference lost.
  if (oFactory != nullptr) return E_INVALIDARG;
  // The one reference from VEKMakeService passes to the caller, who must release it; a
  // VEKMatServiceRef here would drop it on return.
  oFactory = VEKMakeService(VEKMatServiceTable::kReferenceFactory);
  return oFactory != nullptr ? S_OK : E_FAIL;
}

namespace {

// Gives a pointer with one reference, or null; whoever calls this must release it, as the
// VEKMatServiceRef in both callers does.
VEKIMaterialDomainServices* MakeDomainServices() {
  return VEKMakeService(VEKMatServiceTable::kDomainServices);
}

}  // namespace

HRESULT VEKMaterialTools::GetDomain(VEKIMaterialDomainContent* iContent,
                                    VEKIMaterialDomain*& oDomain) {
  // Both early exits leave oDomain as the caller passed it, so its value means nothing unless the
  // call succeeds.
  if (iContent == nullptr) return E_INVALIDARG;
  const VEKMatServiceRef<VEKIMaterialDomainServices> services(MakeDomainServices());
  if (!services) return E_FAIL;
  return services->FindDomainOfContent(iContent, oDomain);
}

HRESULT VEKMaterialTools::GetDomainInstance(VEKIMaterialDomain* iDomain,
                                            VEKIPLMNavEntity*& oInstance) {
  if (iDomain == nullptr) return E_INVALIDARG;
  const VEKMatServiceRef<VEKIMaterialDomainServices> services(MakeDomainServices());
  if (!services) return E_FAIL;
  return services->FindDomainInstance(iDomain, oInstance);
}

HRESULT VEKMaterialTools::GetDomainCompositesType(VEKIType_var& oType) {
  return VEKIMatTypingServices::GetDomainCompositesType(oType);
}

HRESULT VEKMaterialTools::GetDomainDraftingType(VEKIType_var& oType) {
  return VEKIMatTypingServices::GetDomainDraftingType(oType);
}

HRESULT VEKMaterialTools::GetDomainLinearElasticType(VEKIType_var& oType) {
  return VEKIMatTypingServices::GetDomainLinearElasticType(oType);
}

HRESULT VEKMaterialTools::GetDomainRenderingType(VEKIType_var& oType) {
  return VEKIMatTypingServices::GetDomainRenderingType(oType);
}

HRESULT VEKMaterialTools::GetDomainSimulationType(VEKIType_var& oType) {
  return VEKIMatTypingServices::GetDomainSimulationType(oType);
}

// Asks for the MatRef type, without the load-time switch that guards the MatVector one in
// VEKMaterialProtectedTools.
HRESULT VEKMaterialTools::GetMaterialCoreType(VEKIType_var& oType) {
  return VEKIMatTypingServices::GetMatRefCoreType(oType);
}

HRESULT VEKMaterialTools::GetMaterialCoveringType(VEKIType_var& oType) {
  return VEKIMatTypingServices::GetMatRefCoveringType(oType);
}

HRESULT VEKMaterialTools::RemoveMaterials(VEKListPtrVEKIPLMComponent& iComponents,
                                          unsigned char iFlag) {
  const VEKMatServiceRef<VEKIMatNavigationBridge> bridge(
      VEKMakeService(VEKMatServiceTable::kNavigationBridge));
  if (!bridge) return E_FAIL;
  // The result is computed before bridge is destroyed, so the service stays held throughout the
  // removal.
  return bridge->RemoveListedMaterials(iComponents, iFlag);
}
