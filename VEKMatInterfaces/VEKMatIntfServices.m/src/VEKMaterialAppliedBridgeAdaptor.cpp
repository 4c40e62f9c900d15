/*
 * Gives derived bridges defaults for both material queries: each sets its out-pointer to null
 * before answering E_NOTIMPL, so a caller that ignores the result never reads a stale pointer, and
 * no argument but that one is touched.
 */
#include <VEKMatInterfaces/VEKMaterialAppliedBridgeAdaptor.h>

VEKMaterialAppliedBridgeAdaptor::VEKMaterialAppliedBridgeAdaptor() = default;

VEKMaterialAppliedBridgeAdaptor::~VEKMaterialAppliedBridgeAdaptor() = default;

HRESULT VEKMaterialAppliedBridgeAdaptor::GetTargetMaterialCore(const VEKOmbObjectInContext*,
                                                               VEKBaseUnknown*& oCore,
                                                               const VEKUnicodeString&) {
  oCore = nullptr;
  return E_NOTIMPL;
}

HRESULT VEKMaterialAppliedBridgeAdaptor::GetMaterialFromAssociatedProperty(
    const VEKOmbObjectInContext*, VEKBaseUnknown*& oMaterial, const VEKUnicodeString&) {
  oMaterial = nullptr;
  return E_NOTIMPL;
}
