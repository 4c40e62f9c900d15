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
  // Code that never leaves is entered under the table's shared lock, with no
  // copy of its entry: the entry lives while its call is counted, since
  // removal waits for it. Code of a plugin is copied out and entered with its
  // module held, outside every lock of ours (the loader may be called).
  const VEKComponentEntry* entered = nullptr;
  std::shared_ptr<const VEKComponentEntry> pinned;
  const bool known = VEKComponents().Visit(
      std::string_view(iName),
      [&](const std::shared_ptr<const VEKComponentEntry>& iEntry) {
        if (!iEntry) return false;
        if (iEntry->gate.HoldsModule())
          pinned = iEntry;
        else if (iEntry->gate.TryEnter())
          entered = iEntry.get();
        else
          return false;
        return true;
      },
      false);
  if (!known) return E_FAIL;
  const VEKComponentEntry& entry = entered != nullptr ? *entered : *pinned;
  {
    // The factory runs with its module held open; the component keeps it.
    const VEKRegistrationGate::Pass pass = entered != nullptr
                                               ? VEKRegistrationGate::Pass(entry.gate, true)
                                               : VEKRegistrationGate::Pass(entry.gate);
    if (!pass || !*entry.call) return E_FAIL;
    component = (*entry.call)();
    pass.KeepModuleFor(component);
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
