#include <VEKMatInterfaces/VEKMaterialProtectedTools.h>

#include <mutex>
#include <new>
#include <utility>

#include <VEKMatFramework/VEKIDecalReferenceFactory.h>
#include <VEKMatFramework/VEKILqeObject.h>
#include <VEKMatFramework/VEKIMatMRUManager.h>
#include <VEKMatFramework/VEKIMatPaletteServices.h>
#include <VEKMatFramework/VEKIMatTypingServices.h>
#include <VEKMatFramework/VEKIMatVisuServices.h>
#include <VEKMatFramework/VEKIMaterialDomain.h>
#include <VEKMatFramework/VEKIMaterialDomainPrivate.h>
#include <VEKMatFramework/VEKIMaterialDomainServices.h>
#include <VEKMatFramework/VEKIMaterialVectorFactory.h>
#include <VEKMatFramework/VEKIPLMComponent.h>
#include <VEKMatInterfaces/VEKMatEnvVariableMgr.h>
#include <VEKSystem/VEKInstantiateComponent.h>
#include <VEKSystem/VEKMetaClass.h>
#include <VEKSystem/VEKOmxQI.h>

#include "VEKMatCachedMetaClass.h"
#include "VEKMatServiceLookup.h"

namespace {

// A visualisation manager held from the first successful making until the
// library is unloaded. Once held, it is published through an atomic pointer
// that callers read without a lock. The component is made outside the lock:
// its factory may itself ask for this manager (or for the other one, whose
// factory asks back), and such an inner call makes its own as any call that
// finds nothing held does. The first making to be published is held; a
// later one is released, outside the lock too, so that no reference is lost
// or leaked.
template <class I>
class VEKHeldManager {
 public:
  VEKHeldManager() = default;
  VEKHeldManager(const VEKHeldManager&) = delete;
  VEKHeldManager& operator=(const VEKHeldManager&) = delete;
  // Unpublishes first: a call during the library's teardown then finds no
  // manager instead of one whose reference is being dropped.
  ~VEKHeldManager() { _published.store(nullptr, std::memory_order_relaxed); }

  VEKTypedVar<I> Get(const VEKMatTypedServiceUse<I>& iService) {
    if (I* const held = _published.load(std::memory_order_acquire)) return VEKTypedVar<I>(held);
    I* const made = VEKMakeService(iService);
    if (made == nullptr) return VEKTypedVar<I>();
    VEKTypedVar<I> handedOut;
    {
      std::lock_guard<std::mutex> lock(_filling);
      if (!_handle) {
        _handle = made;
        _published.store(_handle.Get(), std::memory_order_release);
      }
      handedOut = _handle;
    }
    made->Release();
    return handedOut;
  }

 private:
  std::atomic<I*> _published{nullptr};
  std::mutex _filling;
  VEKTypedVar<I> _handle;
};

// The handle getters' rule: a typed handle on a new component, null when it
// cannot be made (the making's result itself does not matter).
template <class I>
VEKTypedVar<I> MakeHandedOut(const VEKMatTypedServiceUse<I>& iService) {
  I* const made = VEKMakeService(iService);
  VEKTypedVar<I> handle(made);
  if (made != nullptr) made->Release();
  return handle;
}

// The out-pointer getters' rule: the caller's pointer is the out-argument,
// neither cleared nor tested first. The platform writes the out-argument only
// when it made the component, so the caller's value, which may be anything,
// is written on success alone and never read.
template <class I>
HRESULT MakeInto(const VEKMatTypedServiceUse<I>& iService, I*& oService) {
  void* made = nullptr;
  const HRESULT result = VEKInstantiateComponent(iService.use.service, *iService.use.iid, &made);
  if (made != nullptr) oService = static_cast<I*>(static_cast<VEKBaseUnknown*>(made));
  return result;
}

}  // namespace

VEKMAT_IMPLEMENT_CLASS_OPERATIONS(VEKMaterialProtectedTools, VEKBaseUnknown)

VEKMaterialProtectedTools::VEKMaterialProtectedTools() = default;
VEKMaterialProtectedTools::VEKMaterialProtectedTools(const VEKMaterialProtectedTools& iOther)
    : VEKBaseUnknown(iOther) {}
VEKMaterialProtectedTools::~VEKMaterialProtectedTools() = default;

VEKMaterialProtectedTools& VEKMaterialProtectedTools::operator=(
    const VEKMaterialProtectedTools& iOther) {
  VEKBaseUnknown::operator=(iOther);
  return *this;
}

// --- Factories, managers and undo/redo services ---------------------------------

HRESULT VEKMaterialProtectedTools::GetDecalFactory(VEKIDecalReferenceFactory*& oFactory) {
  return MakeInto(VEKMatServiceTable::kDecalReferenceFactory, oFactory);
}

HRESULT VEKMaterialProtectedTools::GetMRUManager(VEKIMatMRUManager*& oManager) {
  return MakeInto(VEKMatServiceTable::kMRUManager, oManager);
}

HRESULT VEKMaterialProtectedTools::GetMaterialVectorFactory(VEKIMaterialVectorFactory*& oFactory) {
  return MakeInto(VEKMatServiceTable::kVectorFactory, oFactory);
}

VEKIMatCnxUndoRedoServices_var VEKMaterialProtectedTools::GetMatCnxUndoRedoServices() {
  return MakeHandedOut(VEKMatServiceTable::kCnxUndoRedoServices);
}

VEKIMatDecalCnxUndoRedoServices_var VEKMaterialProtectedTools::GetMatDecalCnxUndoRedoServices() {
  return MakeHandedOut(VEKMatServiceTable::kDecalCnxUndoRedoServices);
}

VEKIMatFBDIFactory_var VEKMaterialProtectedTools::GetMatFBDIFactory() {
  return MakeHandedOut(VEKMatServiceTable::kFBDIFactory);
}

VEKIMatImportFactory_var VEKMaterialProtectedTools::GetMatImportFactory() {
  return MakeHandedOut(VEKMatServiceTable::kImportFactory);
}

VEKIMaterialProtectedFactory_var VEKMaterialProtectedTools::GetMatProtectedFactory() {
  return MakeHandedOut(VEKMatServiceTable::kProtectedFactory);
}

VEKIMatVisuManager_var VEKMaterialProtectedTools::GetVisuManager() {
  static VEKHeldManager<VEKIMatVisuManager> _visuManager;
  return _visuManager.Get(VEKMatServiceTable::kVisuManager);
}

VEKIMatVisuRefreshManager_var VEKMaterialProtectedTools::GetVisuRefreshManager() {
  static VEKHeldManager<VEKIMatVisuRefreshManager> _visuRefreshManager;
  return _visuRefreshManager.Get(VEKMatServiceTable::kVisuRefreshManager);
}

unsigned char VEKMaterialProtectedTools::IsInMatTransaction() {
  const VEKIMatVisuRefreshManager_var manager = GetVisuRefreshManager();
  return manager ? manager->IsTransactionOpen() : 0;
}

unsigned char VEKMaterialProtectedTools::IsSwitchEngineStarted() {
  const VEKIMatVisuRefreshManager_var manager = GetVisuRefreshManager();
  return manager ? manager->IsSwitchEngineOn() : 0;
}

// --- Domains and typing -----------------------------------------------------------

HRESULT VEKMaterialProtectedTools::GetDomain(VEKISpecObject* iSpec, VEKIMaterialDomain*& oDomain) {
  if (iSpec == nullptr) return E_INVALIDARG;
  const VEKMatServiceRef<VEKIMaterialDomainServices> services(
      VEKMakeService(VEKMatServiceTable::kDomainServices));
  if (!services) return E_FAIL;
  return services->FindDomainOfSpec(iSpec, oDomain);
}

HRESULT VEKMaterialProtectedTools::GetRootFeature(VEKIMaterialDomain* iDomain,
                                                  VEKISpecObject*& oFeature) {
  if (iDomain == nullptr) return E_INVALIDARG;
  const VEKMatServiceRef<VEKIMaterialDomainServices> services(
      VEKMakeService(VEKMatServiceTable::kDomainServices));
  if (!services) return E_FAIL;
  // The service's own result is not trusted here: only the pointer counts.
  services->FindRootFeature(iDomain, oFeature);
  return oFeature != nullptr ? S_OK : E_FAIL;
}

int VEKMaterialProtectedTools::GetIndexMDI(const VEKIMaterialDomain* iDomain) {
  const VEKMatServiceRef<VEKIMaterialDomainPrivate> domain(static_cast<VEKIMaterialDomainPrivate*>(
      VEKOmxQI(iDomain, VEKIMaterialDomainPrivate::ClassId(), 1)));
  return domain ? domain->GetRegistryIndex() : 0;
}

unsigned char VEKMaterialProtectedTools::IsAMaterialInNav(VEKIPLMComponent* iComponent) {
  const VEKILqeObject_var object(static_cast<VEKBaseUnknown*>(iComponent));
  if (VEKIMatTypingServices::CheckIsMatGeneric(object) == S_OK) return 1;
  if (VEKIMatTypingServices::CheckIsMatVector(object) == S_OK) return 1;
  if (VEKIMatTypingServices::CheckIsDecalRef(object) == S_OK) return 1;
  return 0;
}

HRESULT VEKMaterialProtectedTools::GetMaterialCorePortType(VEKIType_var& oType) {
  return VEKIMatTypingServices::GetMatVectorCorePortType(oType);
}

HRESULT VEKMaterialProtectedTools::GetMaterialCoreVectorType(VEKIType_var& oType) {
  // The switch was read once at load: the core-vector type is to be had in
  // this process only if the variable had a value then.
  if (!_createCoreVector) return E_FAIL;
  return VEKIMatTypingServices::GetMatVectorCoreType(oType);
}

HRESULT VEKMaterialProtectedTools::GetMaterialCoveringPortType(VEKIType_var& oType) {
  return VEKIMatTypingServices::GetMatVectorCoveringPortType(oType);
}

HRESULT VEKMaterialProtectedTools::GetMaterialCoveringVectorType(VEKIType_var& oType) {
  return VEKIMatTypingServices::GetMatVectorCoveringType(oType);
}

// --- Layers, palette and scan ------------------------------------------------------

HRESULT VEKMaterialProtectedTools::ComputeMaterialLayer(VEKIPLMNavReference_var,
                                                        VEKIPLMNavOccurrence_var, VEKMatAppliedType,
                                                        unsigned int& oLayer) {
  // The services are made only to learn that visualisation is present; every
  // material then sits on the base layer.
  const VEKMatServiceRef<VEKIMatVisuServices> services(
      VEKMakeService(VEKMatServiceTable::kVisuServices));
  if (!services) return E_UNEXPECTED;
  oLayer = 0;
  return S_OK;
}

HRESULT VEKMaterialProtectedTools::ComputeStickerLayerForVisu(
    VEKBaseUnknown_var iSticker, VEKIPLMNavReference_var iReference,
    VEKIPLMNavRepOccurrence_var iRepOccurrence, unsigned int& ioLayer) {
  const VEKMatServiceRef<VEKIMatVisuServices> services(
      VEKMakeService(VEKMatServiceTable::kVisuServices));
  if (!services) return E_UNEXPECTED;
  return services->ComputeStickerLayer(iSticker, iReference, iRepOccurrence, ioLayer);
}

HRESULT VEKMaterialProtectedTools::FlattenMaterialLayer(VEKRawCollint& iInput,
                                                        VEKRawCollint& oOutput) {
  const VEKMatServiceRef<VEKIMatVisuServices> services(
      VEKMakeService(VEKMatServiceTable::kVisuServices));
  if (!services) return E_UNEXPECTED;
  // One collection passed as both already is its own copy. Otherwise the
  // copy is made aside and moved in, so that running out of memory for it
  // leaves the output as it was.
  if (&iInput != &oOutput) {
    try {
      VEKRawCollint copy(iInput);
      oOutput = std::move(copy);
    } catch (const std::bad_alloc&) {
      return E_OUTOFMEMORY;
    }
  }
  return S_OK;
}

HRESULT VEKMaterialProtectedTools::KillMaterialPalette(VEKFrmWindow* iWindow) {
  const VEKMatServiceRef<VEKIMatPaletteServices> palette(
      VEKMakeLateTypeService(VEKMatServiceTable::kPaletteServices));
  if (!palette) return E_FAIL;
  return palette->KillPalette(iWindow);
}

HRESULT VEKMaterialProtectedTools::ScanCoreMaterials(VEKIPLMProducts* iProducts,
                                                     VEKListPtrVEKBaseUnknown& oCores,
                                                     VEKListPtrVEKBaseUnknown& oSupports) {
  const VEKMatServiceRef<VEKIMatPaletteServices> palette(
      VEKMakeLateTypeService(VEKMatServiceTable::kPaletteServices));
  if (!palette) return E_FAIL;
  return palette->ScanProductsForCores(iProducts, oCores, oSupports);
}
