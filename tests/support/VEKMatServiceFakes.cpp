/*
 * Answers service calls from public fields that a test fills in beforehand, and leaves the
 * received arguments in other fields for the test to compare afterwards. Objects passed out
 * through an out-pointer gain a reference for the caller, while recorded arguments are bare
 * pointers that keep nothing alive. The two visualisation managers are held in static pointers,
 * valid only between the environment's SetUp and TearDown.
 */
#include "support/VEKMatServiceFakes.h"

VEKSystemRegistration::ObjectFactory VEKHandOut(VEKBaseUnknown* iObject) {
  return [iObject]() -> VEKBaseUnknown* {
    // This reference belongs to whoever asked for the component, so its release leaves the test's
    // own reference in place.
    iObject->AddRef();
    return iObject;
  };
}

namespace {

// Stores iAnswer in oOut with one reference for the caller.
template <class T>
void HandOver(T* iAnswer, T*& oOut) {
  if (iAnswer != nullptr) iAnswer->AddRef();
  oOut = iAnswer;
}

}  // namespace

HRESULT VEKFakeVisuServices::ComputeStickerLayer(VEKBaseUnknown_var iSticker,
                                                 VEKIPLMNavReference_var iReference,
                                                 VEKIPLMNavRepOccurrence_var iRepOccurrence,
                                                 unsigned int& ioLayer) {
  ++calls;
  // The handles are parameters passed by value and end with the call, so the recorded pointers
  // serve for comparing identity, not for reaching the objects later.
  sticker = iSticker.Get();
  reference = iReference.Get();
  repOccurrence = iRepOccurrence.Get();
  layerAddress = &ioLayer;
  // With writeLayer false the caller's value stays as it came in: an ioLayer of 7 is still 7
  // afterwards, whatever layer holds.
  if (writeLayer) ioLayer = layer;
  return result;
}

HRESULT VEKFakeDomainServices::FindRootFeature(VEKIMaterialDomain* iDomain,
                                               VEKISpecObject*& oFeature) {
  // The four lookups share calls, argument and outAddress, so after a mix of them the count is
  // their total and the other two describe the latest lookup alone.
  ++calls;
  argument = iDomain;
  outAddress = &oFeature;
  // The answer is stored whatever result says, so a test can script a failure that still hands out
  // an object, which the caller then has to release.
  if (writeOut) HandOver(feature, oFeature);
  return result;
}

HRESULT VEKFakeDomainServices::FindDomainOfContent(VEKIMaterialDomainContent* iContent,
                                                   VEKIMaterialDomain*& oDomain) {
  ++calls;
  argument = iContent;
  outAddress = &oDomain;
  if (writeOut) HandOver(domain, oDomain);
  return result;
}

HRESULT VEKFakeDomainServices::FindDomainOfSpec(VEKISpecObject* iSpec,
                                                VEKIMaterialDomain*& oDomain) {
  ++calls;
  argument = iSpec;
  outAddress = &oDomain;
  if (writeOut) HandOver(domain, oDomain);
  return result;
}

HRESULT VEKFakeDomainServices::FindDomainInstance(VEKIMaterialDomain* iDomain,
                                                  VEKIPLMNavEntity*& oInstance) {
  ++calls;
  argument = iDomain;
  outAddress = &oInstance;
  if (writeOut) HandOver(instance, oInstance);
  return result;
}

unsigned char VEKFakeVisuRefreshManager::IsSwitchEngineOn() {
  ++switchCalls;
  return switchEngineOn;
}

unsigned char VEKFakeVisuRefreshManager::IsTransactionOpen() {
  ++transactionCalls;
  return transactionOpen;
}

HRESULT VEKFakeNavigationBridge::RemoveListedMaterials(VEKListPtrVEKIPLMComponent& iComponents,
                                                       unsigned char iFlag) {
  ++calls;
  components = &iComponents;
  flag = iFlag;
  return result;
}

HRESULT VEKFakePaletteServices::KillPalette(VEKFrmWindow* iWindow) {
  ++killCalls;
  window = iWindow;
  return result;
}

HRESULT VEKFakePaletteServices::ScanProductsForCores(VEKIPLMProducts* iProducts,
                                                     VEKListPtrVEKBaseUnknown& oCores,
                                                     VEKListPtrVEKBaseUnknown& oSupports) {
  ++scanCalls;
  products = iProducts;
  cores = &oCores;
  supports = &oSupports;
  // With no object scripted both lists are left as the caller passed them; result is returned
  // either way.
  if (found != nullptr) {
    oCores.Append(found);
    oSupports.Append(found);
  }
  return result;
}

std::atomic<int> VEKFakeDomainPrivate::calls{0};

int VEKFakeDomainPrivate::GetRegistryIndex() const {
  // The counter is static and so shared by every instance, and nothing here resets it; a test
  // should compare it with a value read before its own calls.
  ++calls;
  return _index;
}

VEKFakeVisuManager* VEKHeldManagersEnvironment::visuManager = nullptr;
VEKFakeVisuRefreshManager* VEKHeldManagersEnvironment::refreshManager = nullptr;

void VEKHeldManagersEnvironment::SetUp() {
  visuManager = new VEKFakeVisuManager;
  refreshManager = new VEKFakeVisuRefreshManager;
}

void VEKHeldManagersEnvironment::TearDown() {
  // Gives up the creation reference instead of deleting, since other holders may still have
  // references of their own.
  visuManager->Release();
  refreshManager->Release();
}
