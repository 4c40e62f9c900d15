#include <VEKSystem/VEKInstantiateComponent.h>

#include <string_view>

#include "VEKPlatformInternals.h"

namespace {
VEKLibraryTable<VEKComponentTable> gComponents;
}  // namespace

VEKLibraryTable<VEKComponentTable>& VEKComponentStore() { return gComponents; }

void VEKLeaveComponentTables() noexcept { gComponents.Leave(); }

HRESULT VEKInstantiateComponent(const char* iName, const IID& iIID, void** oPPV) {
  if (iName == nullptr || oPPV == nullptr) return E_INVALIDARG;
  if (const VEKSystemTestHooks* hooks = VEKTestHooks()) hooks->componentRequested(iName);
  const auto entry = VEKComponents().Find(std::string_view(iName));
  if (!entry || !*entry) return E_FAIL;
  VEKBaseUnknown* component = nullptr;
  {
    // The factory runs with its module held open; the component keeps it.
    const VEKRegistrationGate::Pass pass((*entry)->gate);
    if (!pass || !*(*entry)->call) return E_FAIL;
    component = (*(*entry)->call)();
    pass.KeepModuleFor(component);
  }
  if (component == nullptr) return E_FAIL;
  void* found = nullptr;
  const HRESULT result = component->QueryInterface(iIID, &found);
  component->Release();
  if (FAILED(result)) return result;
  *oPPV = found;
  return result;
}
