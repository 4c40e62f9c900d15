#include <VEKSystem/VEKInstantiateComponent.h>

#include <memory>
#include <new>
#include <string_view>

#include <VEKSystem/VEKBaseUnknown_var.h>

#include "VEKPlatformInternals.h"

namespace {
VEKLibraryTable<VEKComponentTable> gComponents;
}  // namespace

VEKLibraryTable<VEKComponentTable>& VEKComponentStore() { return gComponents; }

void VEKLeaveComponentTables() noexcept { gComponents.Leave(); }

namespace {

HRESULT MakeComponent(const char* iName, const IID& iIID, void** oPPV) {
  if (const VEKSystemTestHooks* hooks = VEKTestHooks()) hooks->componentRequested(iName);
  VEKBaseUnknown* component = nullptr;
  {
    const VEKRegisteredCall<VEKComponentEntry> call(VEKComponents(), std::string_view(iName));
    if (!call || !*call->call) return E_FAIL;
    // The factory runs with its module held open; the component keeps it.
    component = (*call->call)();
    call.KeepModuleFor(component);
  }
  if (component == nullptr) return E_FAIL;
  // The handle drops the factory's reference however the query ends, also
  // when it throws: a meta-class filled on its first use may run out of
  // memory there.
  const VEKBaseUnknown_var made(component, VEKAdoptRef);
  void* found = nullptr;
  const HRESULT result = component->QueryInterface(iIID, &found);
  if (FAILED(result)) return result;
  *oPPV = found;
  return result;
}

}  // namespace

HRESULT VEKInstantiateComponent(const char* iName, const IID& iIID, void** oPPV) {
  if (iName == nullptr || oPPV == nullptr) return E_INVALIDARG;
  // Telling the test kit of the request, the factory and the component's
  // first query may allocate: running out of memory there is an answer of
  // this call, not an exception through it. No component is held while any
  // of them runs.
  try {
    return MakeComponent(iName, iIID, oPPV);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}
