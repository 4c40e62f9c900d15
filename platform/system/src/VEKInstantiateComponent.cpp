#include <VEKSystem/VEKInstantiateComponent.h>

#include <map>
#include <mutex>
#include <new>
#include <string>
#include <string_view>

#include "VEKPlatformInternals.h"

namespace {

struct RequestCounts {
  std::mutex mutex;
  std::map<std::string, std::size_t, std::less<>> byName;
};

RequestCounts& Requests() {
  static RequestCounts* const counts = new RequestCounts;
  return *counts;
}

void CountRequest(const char* iName) {
  RequestCounts& requests = Requests();
  std::lock_guard<std::mutex> lock(requests.mutex);
  ++requests.byName[iName];
}

}  // namespace

VEKComponentTable& VEKComponents() {
  static VEKComponentTable* const table = new VEKComponentTable;
  return *table;
}

std::size_t VEKComponentRequests(const char* iName) {
  if (iName == nullptr) return 0;
  RequestCounts& requests = Requests();
  std::lock_guard<std::mutex> lock(requests.mutex);
  const auto found = requests.byName.find(iName);
  return found != requests.byName.end() ? found->second : 0;
}

namespace {

HRESULT MakeComponent(const char* iName, const IID& iIID, void** oPPV) {
  CountRequest(iName);
  const auto factory = VEKComponents().Find(std::string_view(iName));
  if (!factory || !*factory) return E_FAIL;
  VEKBaseUnknown* component = (*factory)();
  if (component == nullptr) return E_FAIL;
  void* found = nullptr;
  const HRESULT result = component->QueryInterface(iIID, &found);
  component->Release();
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
