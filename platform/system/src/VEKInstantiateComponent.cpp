#include <VEKSystem/VEKInstantiateComponent.h>

#include <atomic>
#include <map>
#include <mutex>
#include <new>
#include <shared_mutex>
#include <string>
#include <string_view>

#include <VEKSystem/VEKBaseUnknown_var.h>

#include "VEKPlatformInternals.h"

namespace {

// How often each name was asked for. A name asked for before only takes the
// shared lock; the exclusive one is for a name's first request.
struct RequestCounts {
  std::shared_mutex mutex;
  std::map<std::string, std::atomic<std::size_t>, std::less<>> byName;
  bool Empty() const { return byName.empty(); }
};

VEKLibraryTable<RequestCounts> gRequests;
VEKLibraryTable<VEKComponentTable> gComponents;

RequestCounts& Requests() { return gRequests.Get(); }

void CountRequest(const char* iName) {
  RequestCounts& requests = Requests();
  {
    std::shared_lock<std::shared_mutex> lock(requests.mutex);
    const auto found = requests.byName.find(std::string_view(iName));
    if (found != requests.byName.end()) {
      found->second.fetch_add(1, std::memory_order_relaxed);
      return;
    }
  }
  std::unique_lock<std::shared_mutex> lock(requests.mutex);
  requests.byName[iName].fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

VEKLibraryTable<VEKComponentTable>& VEKComponentStore() { return gComponents; }

void VEKLeaveComponentTables() noexcept {
  gComponents.Leave();
  // Request counts are a diagnosis; nothing removes them.
  gRequests.Leave(true);
}

std::size_t VEKComponentRequests(const char* iName) {
  if (iName == nullptr) return 0;
  RequestCounts& requests = Requests();
  std::shared_lock<std::shared_mutex> lock(requests.mutex);
  const auto found = requests.byName.find(std::string_view(iName));
  return found != requests.byName.end() ? found->second.load(std::memory_order_relaxed) : 0;
}

namespace {

HRESULT MakeComponent(const char* iName, const IID& iIID, void** oPPV) {
  CountRequest(iName);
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
  // Counting the request, copying the factory and the factory itself
  // allocate: running out of memory there is an answer of this call, not an
  // exception through it. No component is held while any of them runs.
  try {
    return MakeComponent(iName, iIID, oPPV);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}
