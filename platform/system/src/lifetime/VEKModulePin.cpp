#include "lifetime/VEKModulePin.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include <VEKSystem/VEKFatalError.h>
#include <VEKSystem/internal/VEKOs.h>

#include "catalogs/VEKCatalogTextTable.h"
#include "lifetime/VEKModuleLoading.h"
#include "notifications/VEKSubscriptionModule.h"
#include "registry/VEKComponentTable.h"
#include "registry/VEKDictionaryDeclarationLog.h"
#include "registry/VEKImplementationTable.h"

namespace {

// Asked of the loader as the library loads (under the loader's own lock),
// never on first use: a first use could wait for the loader while holding
// the initialisation's guard that a module's initialisation, run under the
// loader's lock, waits for in turn.
const VEKOsModule gThisLibrary = VEKOsModuleOf(reinterpret_cast<const void*>(&VEKOsModuleOf));
VEKOsModule ThisLibrary() noexcept {
  return gThisLibrary ? gThisLibrary : VEKOsModuleOf(reinterpret_cast<const void*>(&VEKOsModuleOf));
}

// --- Modules loaded before main ----------------------------------------------
// They never leave before exit: their code needs no pin.

// Built as the library loads, for the reason given at gThisLibrary; freed
// when it leaves.
std::vector<const void*>* BuildBeforeMain() noexcept {
  try {
    return new std::vector<const void*>(VEKOsModulesLoadedBeforeMain());
  } catch (const std::bad_alloc&) {
    return nullptr;  // every module then counts as one that may leave
  }
}
std::vector<const void*>* gBeforeMain = BuildBeforeMain();

// A platform loaded before main never leaves before exit: closing a plugin
// cannot take it away.
bool LoadedBeforeMain(VEKOsModule iModule) noexcept {
  return gBeforeMain != nullptr && std::binary_search(gBeforeMain->begin(), gBeforeMain->end(),
                                                      iModule.record, std::less<const void*>());
}

const bool gPlatformStays = LoadedBeforeMain(ThisLibrary());

bool NeverLeaves(VEKOsModule iModule) {
  // The main program has no name in the loader's list.
  if (VEKOsModulePath(iModule)[0] == '\0') return true;
  if (iModule == ThisLibrary()) return true;
  return LoadedBeforeMain(iModule);
}

// --- Queued closes -------------------------------------------------------------

// Loader references of modules whose last user is gone, closed at the next
// close point (I4): the records with closes queued, each once, linked
// through themselves (VEKModulePin::QueueClose), under gQueueMutex.
std::mutex gQueueMutex;
// References of the platform on itself, taken by closes inside a Release,
// given back at the host's next call (I4); every one is the same handle.
std::atomic<void*> gSelf{nullptr};
std::atomic<long> gSelfParked{0};
VEKModulePin* gQueue = nullptr;

// --- The table of module instances ------------------------------------------------

std::mutex gTableMutex;
std::vector<VEKModulePin*>* gTable = nullptr;

// fork(): the module table, every hold in it and the close queue are held
// across it, so that the child's exit (the class destructor functions find
// their module's record) and its closes never wait for a thread it lost.
// Registered before the stripes' handlers (this source is linked first), so
// that the prepare step takes these after every table's writer lock.
void PrepareFork() noexcept {
  gTableMutex.lock();
  VEKLockUnloadingHolds();
  if (gTable != nullptr)
    for (VEKModulePin* pin : *gTable) pin->Hold().Mutex().lock();
  gQueueMutex.lock();
}
void AfterFork() noexcept {
  gQueueMutex.unlock();
  if (gTable != nullptr)
    for (VEKModulePin* pin : *gTable) pin->Hold().Mutex().unlock();
  VEKUnlockUnloadingHolds();
  gTableMutex.unlock();
}
const bool gForkHandlers = VEKOsOnFork(&PrepareFork, &AfterFork, &AfterFork);

}  // namespace

VEKModulePin::VEKModulePin(VEKOsModule iModule, std::string iPath, VEKModuleHold* iHold,
                           VEKPlatformHold* iPlatform, std::uintptr_t iBegin,
                           std::uintptr_t iEnd) noexcept
    : _module(iModule),
      _path(std::move(iPath)),
      _hold(iHold),
      _platform(iPlatform),
      _begin(iBegin),
      _end(iEnd) {}

VEKModulePin* VEKModulePin::Find(VEKOsModule iModule) noexcept {
  const std::lock_guard<std::mutex> lock(gTableMutex);
  if (gTable == nullptr) return nullptr;
  for (VEKModulePin* pin : *gTable)
    if (pin->_module == iModule) return pin;
  return nullptr;
}

VEKModulePin* VEKModulePin::ForCode(const void* iAddress) {
  if (iAddress == nullptr) return nullptr;
  const VEKOsModule module = VEKOsModuleOf(iAddress);
  if (!module || NeverLeaves(module)) return nullptr;
  // Asked of the loader before our lock is taken (I6).
  const VEKOsAddressRange segments = VEKOsImageOf(module);
  const std::lock_guard<std::mutex> lock(gTableMutex);
  if (gTable == nullptr) gTable = new std::vector<VEKModulePin*>;
  for (VEKModulePin* pin : *gTable) {
    if (pin->_module == module) {
      pin->Ref();
      return pin;
    }
  }
  // Everything the record needs is had before it is entered: without it the
  // caller's registration fails, never one the module's unload cannot find.
  gTable->reserve(gTable->size() + 1);
  // Code of a module that VEKLoadPlugin is loading on this thread registers
  // during the loader's call: the module is the platform's from the start.
  bool platformLoaded = false;
  for (const VEKModuleLoading* loading = VEKModuleLoading::Innermost();
       loading != nullptr && !platformLoaded; loading = loading->Outer())
    platformLoaded = loading->Opens(module);
  std::unique_ptr<VEKPlatformHold> platform(platformLoaded ? new VEKPlatformHold : nullptr);
  std::unique_ptr<VEKModuleHold> hold(platform != nullptr ? nullptr : new VEKLoaderHold);
  auto* pin = new VEKModulePin(module, VEKOsModulePath(module),
                               hold != nullptr ? hold.get() : platform.get(), platform.get(),
                               segments.begin, segments.end);
  hold.release();
  if (platform != nullptr) platform.release()->BelongsTo(*pin);
  gTable->push_back(pin);  // the table's reference
  pin->Ref();
  return pin;
}

void VEKModulePin::QueueClose(void* iHandle, bool iDepart) noexcept {
  // The record is the queue's node, so that a close is queued without
  // memory (an unload short of memory still closes). Every loader reference
  // on one instance is the same handle: the closes are counted.
  const std::lock_guard<std::mutex> lock(gQueueMutex);
  _close.handle = iHandle;
  ++_close.queued;
  _close.queuedDepart = _close.queuedDepart || iDepart;
  if (!_close.inQueue) {
    _close.inQueue = true;
    Ref();  // the queue's
    _close.nextQueued = gQueue;
    gQueue = this;
  }
  gVEKAnyModuleQueued.store(true, std::memory_order_release);
}

bool VEKModulePin::IsInstance(void* iHandle) const noexcept {
  return VEKOsModuleOfHandle(iHandle) == _module;
}

void VEKModulePin::Depart() noexcept {
  if (_departed.exchange(true, std::memory_order_acq_rel)) return;
  bool tabled = false;
  {
    const std::lock_guard<std::mutex> lock(gTableMutex);
    if (gTable != nullptr) {
      const auto it = std::find(gTable->begin(), gTable->end(), this);
      if (it != gTable->end()) {
        gTable->erase(it);
        tabled = true;
      }
    }
  }
  if (!tabled) return;
  VEKRetireRegistrationsOf(this, false);
  Unref();  // the table's reference
}

namespace {

void GiveBackParkedSelf() noexcept {
  // The caller holds the platform: none of them is the last reference.
  for (long parked = gSelfParked.exchange(0, std::memory_order_acq_rel); parked > 0; --parked)
    VEKOsClose(gSelf.load(std::memory_order_acquire));
}

}  // namespace

std::atomic<bool> gVEKAnyModuleQueued{false};

void VEKCloseQueuedModules(VEKClosePoint iPoint) noexcept {
  // The platform's references on itself, taken where a close might take
  // away the last plugin that held it, go back at a host call (I4).
  if (iPoint == VEKClosePoint::kHostCall && gSelfParked.load(std::memory_order_acquire) != 0)
    GiveBackParkedSelf();
  if (gVEKAnyModuleQueued.load(std::memory_order_acquire)) VEKModulePin::RunQueuedCloses(iPoint);
}

void VEKModulePin::RunQueuedCloses(VEKClosePoint iPoint) noexcept {
  // The queued records move to this run, linked through nextRun; one that
  // another run still holds gives that run its closes instead.
  VEKModulePin* run = nullptr;
  {
    const std::lock_guard<std::mutex> lock(gQueueMutex);
    for (VEKModulePin* pin = gQueue; pin != nullptr;) {
      QueuedCloses& close = pin->_close;
      VEKModulePin* const next = close.nextQueued;
      close.inQueue = false;
      close.taken += close.queued;
      close.queued = 0;
      close.takenDepart = close.takenDepart || close.queuedDepart;
      close.queuedDepart = false;
      if (close.inRun) {
        pin->Unref();  // the queue's; the other run holds one
      } else {
        close.inRun = true;  // the queue's reference is the run's now
        close.nextRun = run;
        run = pin;
      }
      pin = next;
    }
    gQueue = nullptr;
    gVEKAnyModuleQueued.store(false, std::memory_order_release);
  }
  if (run == nullptr) return;
  // I4: a close inside a Release may take away the last plugin that held
  // the platform, whose caller may hold nothing of it: the platform keeps a
  // reference on itself until the host's next call.
  if (iPoint == VEKClosePoint::kInsideRelease && !gPlatformStays) {
    if (void* self = VEKOsPin(VEKOsModulePath(ThisLibrary()))) {
      gSelf.store(self, std::memory_order_release);
      gSelfParked.fetch_add(1, std::memory_order_acq_rel);
    }
  }
  // I3: no thread runs the code of a queued module, nor can enter it. I6:
  // no lock of ours is held.
  while (run != nullptr) {
    VEKModulePin* const pin = run;
    long closes = 0;
    bool depart = false;
    void* handle = nullptr;
    {
      const std::lock_guard<std::mutex> lock(gQueueMutex);
      QueuedCloses& close = pin->_close;
      run = close.nextRun;
      std::swap(closes, close.taken);
      std::swap(depart, close.takenDepart);
      handle = close.handle;
      close.inRun = false;
    }
    for (; closes > 0; --closes) VEKOsClose(handle);
    if (depart) pin->Depart();
    pin->Unref();
  }
}

void VEKLeaveModuleTable() noexcept {
  std::vector<VEKModulePin*>* table = nullptr;
  {
    const std::lock_guard<std::mutex> lock(gTableMutex);
    std::swap(table, gTable);
  }
  if (table != nullptr) {
    for (VEKModulePin* pin : *table) pin->Unref();
    delete table;
  }
  {
    // Closes still queued are not run any more: the records go.
    const std::lock_guard<std::mutex> lock(gQueueMutex);
    for (VEKModulePin* pin = gQueue; pin != nullptr;) {
      VEKModulePin* const next = pin->_close.nextQueued;
      pin->_close.inQueue = false;
      pin->_close.queued = 0;
      pin->Unref();
      pin = next;
    }
    gQueue = nullptr;
  }
  delete gBeforeMain;
  gBeforeMain = nullptr;
}

void VEKReportUnloadFromOwnCall(const VEKModulePin& iModule) noexcept {
  VEKFatalError("AssertionFailed:plugin not unloaded from inside its own call",
                iModule.Path().c_str(), "unloaded from inside its own call", "on the same thread",
                __FILE__, __LINE__);
}

void VEKRetireRegistrationsOf(const VEKModulePin* iModule, bool iUnloading) noexcept {
  // Taking registrations out needs no memory (each has its own node from its
  // registration on), so that an unload short of memory still takes all.
  VEKRetireSubscriptionsOf(iModule);
  const auto ofModule = [iModule](const auto& iEntry) {
    return iEntry && iEntry->gate.Module() == iModule;
  };
  // Retiring a registration whose call runs on this thread would wait for
  // that call, which waits for VEKUnloadPlugin: reported instead.
  const auto retire = [&](const auto& iEntry) {
    if (!iEntry) return;
    if (iUnloading && iEntry->gate.EnteredByThisThread()) VEKReportUnloadFromOwnCall(*iModule);
    iEntry->Retire();
  };
  if (VEKComponentTable* components = VEKComponentStore().Find())
    components->RemoveIf(ofModule).ForEach([&](auto, const auto& iEntry) { retire(iEntry); });
  VEKComponentStore().Released();
  if (VEKImplementationTable* implementations = VEKImplementationStore().Find())
    implementations->RemoveIf(ofModule).ForEach([&](auto iToken, const auto& iEntry) {
      VEKForgetDictionaryDeclaration(iToken);
      retire(iEntry);
    });
  VEKImplementationStore().Released();
  VEKRetireCatalogTextsOf(iModule);
}
