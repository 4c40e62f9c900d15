#include <VEKMatInterfaces/VEKAppliedMatNotif.h>

#include "VEKMatCachedMetaClass.h"

VEKMAT_IMPLEMENT_CLASS_OPERATIONS(VEKAppliedMatNotif, VEKNotification)

VEKAppliedMatNotif::VEKAppliedMatNotif()
    : VEKNotification(0), _type(VEKMatAppliedType(0)), _supportWR(nullptr), _contextWR(nullptr) {}

VEKAppliedMatNotif::VEKAppliedMatNotif(const VEKAppliedMatNotif& iOther)
    : VEKNotification(iOther), _type(iOther._type), _supportWR(nullptr), _contextWR(nullptr) {
  CopyWR(iOther._supportWR, _supportWR);
  CopyWR(iOther._contextWR, _contextWR);
}

VEKAppliedMatNotif& VEKAppliedMatNotif::operator=(const VEKAppliedMatNotif& iOther) {
  VEKNotification::operator=(iOther);
  _type = iOther._type;
  // Resolve the source first: when it is this notification, releasing our
  // own weak references would otherwise lose what is to be kept.
  VEKBaseUnknown* support = nullptr;
  VEKBaseUnknown* context = nullptr;
  VEKSysWeakRef* sourceSupport = iOther._supportWR;
  VEKSysWeakRef* sourceContext = iOther._contextWR;
  GetWR(support, sourceSupport);
  GetWR(context, sourceContext);
  for (VEKSysWeakRef** held : {&_supportWR, &_contextWR}) {
    if (*held != nullptr) (*held)->Release();
    *held = nullptr;
  }
  if (support != nullptr) {
    SetWR(support, _supportWR);
    support->Release();
  }
  if (context != nullptr) {
    SetWR(context, _contextWR);
    context->Release();
  }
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
  VEKBaseUnknown* component = nullptr;
  if (FAILED(GetWR(component, iRef))) return E_FAIL;
  const HRESULT rc = component->QueryInterface(iIID, &oInterface);
  component->Release();
  return rc;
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

void VEKAppliedMatNotif::CopyWR(VEKSysWeakRef* iSource, VEKSysWeakRef*& ioRef) {
  VEKBaseUnknown* component = nullptr;
  if (FAILED(GetWR(component, iSource))) return;
  SetWR(component, ioRef);
  component->Release();
}
