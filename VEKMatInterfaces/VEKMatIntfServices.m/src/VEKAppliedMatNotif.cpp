#include <VEKMatInterfaces/VEKAppliedMatNotif.h>

#include <new>
#include <utility>

#include <VEKSystem/VEKBaseUnknown_var.h>

#include "VEKMatCachedMetaClass.h"

VEKMAT_IMPLEMENT_CLASS_OPERATIONS(VEKAppliedMatNotif, VEKNotification)

namespace {

void ReleaseWR(VEKSysWeakRef*& ioRef) noexcept {
  if (ioRef != nullptr) ioRef->Release();
  ioRef = nullptr;
}

}  // namespace

VEKAppliedMatNotif::VEKAppliedMatNotif()
    : VEKNotification(0), _type(VEKMatAppliedType(0)), _supportWR(nullptr), _contextWR(nullptr) {}

VEKAppliedMatNotif::VEKAppliedMatNotif(const VEKAppliedMatNotif& iOther)
    : VEKNotification(iOther), _type(iOther._type), _supportWR(nullptr), _contextWR(nullptr) {
  if (FAILED(CopyWR(iOther._supportWR, _supportWR)) ||
      FAILED(CopyWR(iOther._contextWR, _contextWR))) {
    // A constructor that throws runs no destructor of its own.
    ReleaseWR(_supportWR);
    ReleaseWR(_contextWR);
    throw std::bad_alloc();
  }
}

VEKAppliedMatNotif& VEKAppliedMatNotif::operator=(const VEKAppliedMatNotif& iOther) {
  // Both new weak references are made before anything here changes, so that
  // running out of memory leaves this notification as it was, and assigning
  // it to itself keeps its support and context.
  VEKSysWeakRef* support = nullptr;
  VEKSysWeakRef* context = nullptr;
  if (FAILED(CopyWR(iOther._supportWR, support)) || FAILED(CopyWR(iOther._contextWR, context))) {
    ReleaseWR(support);
    ReleaseWR(context);
    throw std::bad_alloc();
  }
  VEKNotification::operator=(iOther);
  _type = iOther._type;
  std::swap(_supportWR, support);
  std::swap(_contextWR, context);
  ReleaseWR(support);
  ReleaseWR(context);
  return *this;
}

VEKAppliedMatNotif::~VEKAppliedMatNotif() {
  if (_supportWR != nullptr) _supportWR->Release();
  if (_contextWR != nullptr) _contextWR->Release();
}

HRESULT VEKAppliedMatNotif::SetType(VEKMatAppliedType iType) {
  _type = iType;
  return S_OK;
}

HRESULT VEKAppliedMatNotif::GetType(VEKMatAppliedType& oType) {
  oType = _type;
  return S_OK;
}

HRESULT VEKAppliedMatNotif::SetSupport(VEKIMatNewMaterialSupport* iSupport) {
  if (iSupport == nullptr) return E_INVALIDARG;
  VEKBaseUnknown* impl = iSupport->GetImpl(0);
  if (impl == nullptr) return E_FAIL;
  return SetWR(impl, _supportWR);
}

HRESULT VEKAppliedMatNotif::GetSupport(VEKIMatNewMaterialSupport*& oSupport) {
  oSupport = nullptr;
  void* found = nullptr;
  const HRESULT rc = QueryStored(_supportWR, IID_VEKIMatNewMaterialSupport, found);
  oSupport = static_cast<VEKIMatNewMaterialSupport*>(static_cast<VEKBaseUnknown*>(found));
  return rc;
}

HRESULT VEKAppliedMatNotif::SetContext(VEKIPLMProducts* iContext) {
  if (iContext == nullptr) return E_INVALIDARG;
  VEKBaseUnknown* impl = iContext->GetImpl(0);
  if (impl == nullptr) return E_FAIL;
  return SetWR(impl, _contextWR);
}

HRESULT VEKAppliedMatNotif::GetContext(VEKIPLMProducts*& oContext) {
  oContext = nullptr;
  void* found = nullptr;
  const HRESULT rc = QueryStored(_contextWR, IID_VEKIPLMProducts, found);
  oContext = static_cast<VEKIPLMProducts*>(static_cast<VEKBaseUnknown*>(found));
  return rc;
}

HRESULT VEKAppliedMatNotif::QueryStored(VEKSysWeakRef*& iRef, const IID& iIID,
                                        void*& oInterface) const {
  oInterface = nullptr;
  VEKBaseUnknown* resolved = nullptr;
  if (FAILED(GetWR(resolved, iRef))) return E_FAIL;
  // The resolved reference is dropped however the query ends; a component
  // whose query runs out of memory by throwing answers as one that says so.
  const VEKBaseUnknown_var component(resolved, VEKAdoptRef);
  try {
    return component->QueryInterface(iIID, &oInterface);
  } catch (const std::bad_alloc&) {
    oInterface = nullptr;
    return E_OUTOFMEMORY;
  }
}

HRESULT VEKAppliedMatNotif::GetWR(VEKBaseUnknown*& oComponent, VEKSysWeakRef*& iRef) const {
  oComponent = nullptr;
  if (iRef == nullptr) return E_FAIL;
  VEKBaseUnknown* component = iRef->GetComponent();
  if (component == nullptr) return E_FAIL;
  if (component->IsNull() == 1) {
    component->Release();
    return E_FAIL;
  }
  oComponent = component;
  return S_OK;
}

HRESULT VEKAppliedMatNotif::SetWR(VEKBaseUnknown* iComponent, VEKSysWeakRef*& ioRef) {
  if (iComponent == nullptr) return E_FAIL;
  // Made before the old one goes, so that running out of memory leaves the
  // notification as it was instead of emptying it behind a success.
  VEKSysWeakRef* made = iComponent->GetComponentWeakRef();
  if (made == nullptr) return E_OUTOFMEMORY;
  if (ioRef != nullptr) ioRef->Release();
  ioRef = made;
  return S_OK;
}

HRESULT VEKAppliedMatNotif::CopyWR(VEKSysWeakRef* iSource, VEKSysWeakRef*& ioRef) {
  VEKBaseUnknown* component = nullptr;
  if (FAILED(GetWR(component, iSource))) return S_OK;  // nothing left to copy
  const HRESULT rc = SetWR(component, ioRef);
  component->Release();
  return rc;
}
