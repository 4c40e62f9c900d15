#include <VEKSystem/VEKInstantiateComponent.h>

#include <cstddef>
#include <memory>
#include <new>
#include <string_view>
#include <utility>

#include <VEKSystem/VEKBaseUnknown_var.h>
#include <VEKSystem/VEKMetaClass.h>

#include "process/VEKTestKitSlot.h"
#include "registry/VEKComponentTable.h"
#include "registry/VEKPlatformQuery.h"
#include "trace/VEKSystemTrace.h"

namespace {
VEKLibraryTable<VEKComponentTable> gComponents;
}  // namespace

VEKLibraryTable<VEKComponentTable>& VEKComponentStore() { return gComponents; }

void VEKLeaveComponentTables() noexcept { gComponents.Leave(); }

namespace {
using QueryFunction = HRESULT (*)(VEKBaseUnknown*, const IID&, void**);

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
#pragma GCC diagnostic ignored "-Wpedantic"
// The function iObject's QueryInterface calls (a GNU extension).
QueryFunction QueryOf(VEKBaseUnknown* iObject) noexcept {
  HRESULT (VEKBaseUnknown::*const query)(const IID&, void**) = &VEKBaseUnknown::QueryInterface;
  return reinterpret_cast<QueryFunction>(iObject->*query);
}
#pragma GCC diagnostic pop

}  // namespace

bool VEKKeepsPlatformQuery(VEKBaseUnknown* iObject) noexcept {
  static const QueryFunction baseQuery = [] {
    VEKBaseUnknown probe;
    return QueryOf(&probe);
  }();
  return QueryOf(iObject) == baseQuery;
}
#else
}  // namespace

bool VEKKeepsPlatformQuery(VEKBaseUnknown*) noexcept { return false; }
#endif

namespace {

// True when iComponent's answer to a query for iIID is iComponent itself:
// it keeps the platform's own QueryInterface, has no owner to defer to and
// its class implements iIID. The factory's reference can then be handed
// out as it is, instead of taking one more and dropping the factory's.
bool AnswersItself(VEKBaseUnknown* iComponent, const IID& iIID) {
  return VEKKeepsPlatformQuery(iComponent) && iComponent->GetImpl() == iComponent &&
         (iIID == IID_IUnknown || iComponent->GetMetaObject()->Implements(iIID));
}

// The component table as VEKRegisteredCall looks it up, with the thread's
// memory of the factory it found last: a program asks for one component
// again and again, and the search of the table by name is the larger part
// of finding its factory.
class RememberingLookup {
 public:
  explicit RememberingLookup(const VEKComponentTable& iTable) noexcept : _table(iTable) {}
  // iSlot: VEKThisThreadSlot(), which the call's pass keeps too.
  template <class Visitor>
  bool VisitAt(std::size_t iSlot, const char* iName, Visitor&& iVisit, bool iMissing) const {
    thread_local VEKComponentTable::Found tFound;
    return _table.VisitText(iName, tFound, std::forward<Visitor>(iVisit), iMissing, iSlot);
  }

 private:
  const VEKComponentTable& _table;
};

HRESULT MakeComponent(const char* iName, const IID& iIID, void** oPPV) {
  if (const VEKSystemTestHooks* hooks = VEKTestHooks()) hooks->componentRequested(iName);
  VEKBaseUnknown* component = nullptr;
  {
    const RememberingLookup components(VEKComponents());
    const VEKRegisteredCall<VEKComponentEntry> call(components, iName);
    if (!call || !*call->call) return E_FAIL;
    // The factory runs with its module held open; the component keeps it.
    component = (*call->call)();
    call.KeepModuleFor(component);
  }
  if (component == nullptr) return E_FAIL;
  bool itself = false;
  try {
    itself = AnswersItself(component, iIID);
  } catch (...) {
    component->Release();  // a meta-class filled on its first use ran out of memory
    throw;
  }
  if (itself) {
    *oPPV = static_cast<VEKBaseUnknown*>(component);
    return S_OK;
  }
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
  HRESULT result = E_OUTOFMEMORY;
  try {
    result = MakeComponent(iName, iIID, oPPV);
  } catch (const std::bad_alloc&) {
  }
  if (FAILED(result)) VEKSystemTrace::ComponentNotMade(iName, iIID, result);
  return result;
}
