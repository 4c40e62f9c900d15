/*
 * Supplies default answers for VEKIOmbLifeCycleOwnerNLSInfo, which derived classes may rely on.
 */
#include <VEKMatFramework/VEKOmbLifeCycleOwnerNLSAdapter.h>

VEK_IMPLEMENT_CLASS(VEKOmbLifeCycleOwnerNLSAdapter, VEKIOmbLifeCycleOwnerNLSInfo,
                    VEKClassKindImplementation, VEK_NULL_LATE_TYPE, "VEKMatFramework")

VEKOmbLifeCycleOwnerNLSAdapter::VEKOmbLifeCycleOwnerNLSAdapter() noexcept = default;

VEKOmbLifeCycleOwnerNLSAdapter::~VEKOmbLifeCycleOwnerNLSAdapter() = default;

// IsA gives the name of the dynamic class, so a derived class with its own class operations
// reports its own name.
HRESULT VEKOmbLifeCycleOwnerNLSAdapter::GetName(VEKUnicodeString& oName) {
  oName = VEKUnicodeString(IsA());
  return S_OK;
}

// The output is emptied before the failure code, so no stale text remains.
HRESULT VEKOmbLifeCycleOwnerNLSAdapter::GetClosureMethod(VEKUnicodeString& oMethod) {
  oMethod = VEKUnicodeString();
  return E_NOTIMPL;
}
