#include "lifetime/VEKModulePin.h"

#include <dlfcn.h>
#include <elf.h>
#include <pthread.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include <VEKSystem/VEKFatalError.h>

#include "catalogs/VEKCatalogTextTable.h"
#include "lifetime/VEKModuleLoading.h"
#include "notifications/VEKSubscriptionModule.h"
#include "registry/VEKComponentTable.h"
#include "registry/VEKDictionaryDeclarationLog.h"
#include "registry/VEKImplementationTable.h"

namespace {

// The loader's record of the module holding iAddress, or null.
const link_map* ModuleOf(const void* iAddress) noexcept {
  Dl_info info;
  link_map* module = nullptr;
  if (dladdr1(iAddress, &info, reinterpret_cast<void**>(&module), RTLD_DL_LINKMAP) == 0)
    return nullptr;
  return module;
}

// Asked of the loader as the library loads (under the loader's own lock),
// never on first use: a first use could wait for the loader while holding
// the initialisation's guard that a module's initialisation, run under the
// loader's lock, waits for in turn.
const link_map* const gThisLibrary = ModuleOf(reinterpret_cast<const void*>(&ModuleOf));
const link_map* ThisLibrary() noexcept {
  return gThisLibrary != nullptr ? gThisLibrary
                                 : ModuleOf(reinterpret_cast<const void*>(&ModuleOf));
}

// --- Modules loaded before main ----------------------------------------------
// The main program's DT_NEEDED dependencies, and theirs, are loaded before
// main and never leave before exit: their code needs no pin.

// iOffset is a dynamic entry's d_val, as wide as the target's ELF class has it.
const char* DynamicString(const link_map* iModule, ElfW(Addr) iTable,
                          decltype(ElfW(Dyn)::d_un.d_val) iOffset) {
  // The loader relocates the table's address in place on most targets; an
  // unrelocated one is an offset from the load base.
  if (iTable < iModule->l_addr) iTable += iModule->l_addr;
  return reinterpret_cast<const char*>(iTable) + iOffset;
}

// The names iModule needs (DT_NEEDED) and its own (DT_SONAME).
void NamesOf(const link_map* iModule, std::vector<const char*>* oNeeded, const char** oSoname) {
  if (iModule->l_ld == nullptr) return;
  ElfW(Addr) strtab = 0;
  for (const ElfW(Dyn)* entry = iModule->l_ld; entry->d_tag != DT_NULL; ++entry)
    if (entry->d_tag == DT_STRTAB) strtab = entry->d_un.d_ptr;
  if (strtab == 0) return;
  for (const ElfW(Dyn)* entry = iModule->l_ld; entry->d_tag != DT_NULL; ++entry) {
    if (entry->d_tag == DT_NEEDED && oNeeded != nullptr)
      oNeeded->push_back(DynamicString(iModule, strtab, entry->d_un.d_val));
    else if (entry->d_tag == DT_SONAME && oSoname != nullptr)
      *oSoname = DynamicString(iModule, strtab, entry->d_un.d_val);
  }
}

const char* BaseName(const char* iPath) {
  const char* slash = std::strrchr(iPath, '/');
  return slash != nullptr ? slash + 1 : iPath;
}

std::vector<const link_map*> ComputeLoadedBeforeMain() {
  std::vector<const link_map*> loaded;
  void* main = dlopen(nullptr, RTLD_LAZY | RTLD_NOLOAD);
  if (main == nullptr) return loaded;
  link_map* first = nullptr;
  if (dlinfo(main, RTLD_DI_LINKMAP, &first) != 0 || first == nullptr) {
    dlclose(main);
    return loaded;
  }
  dlclose(main);
  std::vector<const link_map*> all;
  for (const link_map* module = first; module != nullptr; module = module->l_next)
    all.push_back(module);
  loaded.push_back(first);
  for (std::size_t next = 0; next < loaded.size(); ++next) {
    std::vector<const char*> needed;
    NamesOf(loaded[next], &needed, nullptr);
    for (const char* name : needed) {
      for (const link_map* candidate : all) {
        const char* soname = nullptr;
        NamesOf(candidate, nullptr, &soname);
        const bool named = (soname != nullptr && std::strcmp(soname, name) == 0) ||
                           (candidate->l_name != nullptr &&
                            std::strcmp(BaseName(candidate->l_name), name) == 0);
        if (named && std::find(loaded.begin(), loaded.end(), candidate) == loaded.end())
          loaded.push_back(candidate);
      }
    }
  }
  std::sort(loaded.begin(), loaded.end());
  return loaded;
}

// Built as the library loads, for the reason given at gThisLibrary; freed
// when it leaves.
std::vector<const link_map*>* BuildBeforeMain() noexcept {
  try {
    return new std::vector<const link_map*>(ComputeLoadedBeforeMain());
  } catch (const std::bad_alloc&) {
    return nullptr;  // every module then counts as one that may leave
  }
}
std::vector<const link_map*>* gBeforeMain = BuildBeforeMain();

// A platform loaded before main never leaves before exit: closing a plugin
// cannot take it away.
bool LoadedBeforeMain(const link_map* iModule) noexcept {
  return gBeforeMain != nullptr &&
         std::binary_search(gBeforeMain->begin(), gBeforeMain->end(), iModule);
}

const bool gPlatformStays = LoadedBeforeMain(ThisLibrary());

bool NeverLeaves(const link_map* iModule) {
  // The main program has no name in the loader's list.
  if (iModule->l_name == nullptr || iModule->l_name[0] == '\0') return true;
  if (iModule == ThisLibrary()) return true;
  return LoadedBeforeMain(iModule);
}

// The address range of iModule's loadable segments (empty when unknown).
struct Segments {
  std::uintptr_t begin = 0;
  std::uintptr_t end = 0;
  const link_map* module = nullptr;
};

int NoteSegments(dl_phdr_info* iInfo, std::size_t, void* ioSegments) {
  auto* segments = static_cast<Segments*>(ioSegments);
  if (iInfo->dlpi_addr != segments->module->l_addr || iInfo->dlpi_name == nullptr ||
      std::strcmp(iInfo->dlpi_name, segments->module->l_name) != 0)
    return 0;
  for (ElfW(Half) i = 0; i < iInfo->dlpi_phnum; ++i) {
    const ElfW(Phdr)& header = iInfo->dlpi_phdr[i];
    if (header.p_type != PT_LOAD) continue;
    const std::uintptr_t begin = iInfo->dlpi_addr + header.p_vaddr;
    const std::uintptr_t end = begin + header.p_memsz;
    if (segments->begin == segments->end || begin < segments->begin) segments->begin = begin;
    if (end > segments->end) segments->end = end;
  }
  return 1;
}

Segments SegmentsOf(const link_map* iModule) noexcept {
  Segments segments;
  segments.module = iModule;
  dl_iterate_phdr(&NoteSegments, &segments);
  return segments;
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
const int gForkHandlers = pthread_atfork(&PrepareFork, &AfterFork, &AfterFork);

}  // namespace

VEKModulePin::VEKModulePin(const link_map* iModule, std::string iPath, VEKModuleHold* iHold,
                           VEKPlatformHold* iPlatform, std::uintptr_t iBegin,
                           std::uintptr_t iEnd) noexcept
    : _map(iModule),
      _base(iModule->l_addr),
      _path(std::move(iPath)),
      _hold(iHold),
      _platform(iPlatform),
      _begin(iBegin),
      _end(iEnd) {}

VEKModulePin* VEKModulePin::Find(const link_map* iModule) noexcept {
  const std::lock_guard<std::mutex> lock(gTableMutex);
  if (gTable == nullptr) return nullptr;
  for (VEKModulePin* pin : *gTable)
    if (pin->_map == iModule && pin->_base == iModule->l_addr) return pin;
  return nullptr;
}

VEKModulePin* VEKModulePin::ForCode(const void* iAddress) {
  if (iAddress == nullptr) return nullptr;
  const link_map* module = ModuleOf(iAddress);
  if (module == nullptr || NeverLeaves(module)) return nullptr;
  // Asked of the loader before our lock is taken (I6).
  const Segments segments = SegmentsOf(module);
  const std::lock_guard<std::mutex> lock(gTableMutex);
  if (gTable == nullptr) gTable = new std::vector<VEKModulePin*>;
  for (VEKModulePin* pin : *gTable) {
    if (pin->_map == module && pin->_base == module->l_addr) {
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
  auto* pin =
      new VEKModulePin(module, module->l_name, hold != nullptr ? hold.get() : platform.get(),
                       platform.get(), segments.begin, segments.end);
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
  link_map* module = nullptr;
  return dlinfo(iHandle, RTLD_DI_LINKMAP, &module) == 0 && module == _map &&
         module->l_addr == _base;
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
    dlclose(gSelf.load(std::memory_order_acquire));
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
    if (void* self = dlopen(ThisLibrary()->l_name, RTLD_LAZY | RTLD_NOLOAD)) {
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
    for (; closes > 0; --closes) dlclose(handle);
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
