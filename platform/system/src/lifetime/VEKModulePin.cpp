#include "VEKModulePin.h"

#include <dlfcn.h>
#include <elf.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "VEKDictionaryDeclarationLog.h"
#include "VEKModuleLoading.h"
#include "VEKPlatformInternals.h"

namespace {

constexpr int kLoaded = 0;
constexpr int kUnloading = 1;
constexpr int kClosing = 2;

// A stripe drained into the module's single count holds this mark, far below
// any count; a user that finds it counts on the single count instead.
constexpr long kDrainedMark = LONG_MIN / 2;
// Held on the single count while the stripes are drained into it, so that it
// cannot reach zero before all of them are in.
constexpr long kDrainBias = 1L << 40;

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

const char* DynamicString(const link_map* iModule, ElfW(Addr) iTable, ElfW(Word) iOffset) {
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

// --- Queued closes -------------------------------------------------------------

struct QueuedClose {
  void* handle;
  VEKModulePin* departing;  // a reference, or null
};

std::mutex gQueueMutex;
std::vector<QueuedClose>* gQueue = nullptr;
std::atomic<bool> gAnyQueued{false};

// --- The table of module instances ------------------------------------------------

std::mutex gTableMutex;
std::vector<VEKModulePin*>* gTable = nullptr;

thread_local const VEKModuleLoading* tLoading = nullptr;

struct ClassPinnedBlock {
  const void* block;
  const VEKModulePin* module;
};
thread_local ClassPinnedBlock tClassPinned = {nullptr, nullptr};

}  // namespace

VEKModuleLoading::VEKModuleLoading(std::string iRealPath) noexcept
    : realPath(std::move(iRealPath)), outer(tLoading) {
  tLoading = this;
}
VEKModuleLoading::~VEKModuleLoading() { tLoading = outer; }

VEKModulePin::VEKModulePin(const link_map* iModule, std::string iPath) noexcept
    : _map(iModule), _base(iModule->l_addr), _path(std::move(iPath)) {}

VEKModulePin* VEKModulePin::Find(const link_map* iModule) noexcept {
  const std::lock_guard<std::mutex> lock(gTableMutex);
  if (gTable == nullptr) return nullptr;
  for (VEKModulePin* pin : *gTable)
    if (pin->_map == iModule && pin->_base == iModule->l_addr) return pin;
  return nullptr;
}

VEKModulePin* VEKModulePin::ForCode(const void* iAddress) noexcept {
  if (iAddress == nullptr) return nullptr;
  const link_map* module = ModuleOf(iAddress);
  if (module == nullptr) return nullptr;
  try {
    if (NeverLeaves(module)) return nullptr;
    const std::lock_guard<std::mutex> lock(gTableMutex);
    if (gTable == nullptr) gTable = new std::vector<VEKModulePin*>;
    for (VEKModulePin* pin : *gTable) {
      if (pin->_map == module && pin->_base == module->l_addr) {
        pin->Ref();
        return pin;
      }
    }
    gTable->reserve(gTable->size() + 1);
    auto* pin = new VEKModulePin(module, module->l_name);
    // Code of a module that VEKLoadPlugin is loading on this thread registers
    // during the loader's call: the module is the platform's from the start.
    for (const VEKModuleLoading* loading = tLoading; loading != nullptr; loading = loading->outer) {
      char* real = realpath(module->l_name, nullptr);
      const bool same = real != nullptr && loading->realPath == real;
      std::free(real);
      if (same) {
        pin->_stripes = new (std::nothrow) Stripes;
        // Without memory for the stripes the module is held the raw way.
        if (pin->_stripes != nullptr) pin->_platformLoaded.store(true, std::memory_order_release);
        break;
      }
    }
    gTable->push_back(pin);  // the table's reference
    pin->Ref();
    return pin;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

bool VEKModulePin::AddUser() noexcept {
  if (Departed()) return false;
  if (!_platformLoaded.load(std::memory_order_acquire)) return AddLoaderUser();
  // Counted first, then checked: Unload marks first, then drains the counts.
  CountOnStripes(1);
  if (_state.load(std::memory_order_seq_cst) == kLoaded && !Departed()) return true;
  DropUser();
  return false;
}

void VEKModulePin::AddObject() noexcept {
  if (_platformLoaded.load(std::memory_order_acquire)) {
    CountOnStripes(1);
    return;
  }
  int users = _users.load(std::memory_order_relaxed);
  while (users > 0) {
    if (_users.compare_exchange_weak(users, users + 1, std::memory_order_acquire,
                                     std::memory_order_relaxed))
      return;
  }
  // An object made while its module finalises gets no loader reference: the
  // loader would hand out one on a module it is about to unmap.
  if (Departed() || !AddLoaderUser()) _users.fetch_add(1, std::memory_order_acq_rel);
}

bool VEKModulePin::AddLoaderUser() noexcept {
  // While users hold the module (and so the loader's reference), one more
  // only counts itself.
  int users = _users.load(std::memory_order_relaxed);
  while (users > 0) {
    if (_users.compare_exchange_weak(users, users + 1, std::memory_order_acquire,
                                     std::memory_order_relaxed))
      return true;
  }
  if (Departed()) return false;
  // First user: take the loader's reference, without holding our lock.
  void* opened = dlopen(_path.c_str(), RTLD_LAZY | RTLD_NOLOAD);
  if (opened == nullptr) {
    Depart();
    return false;
  }
  // The path may name another instance by now (the module was unloaded and
  // loaded again): this one has left.
  link_map* module = nullptr;
  if (dlinfo(opened, RTLD_DI_LINKMAP, &module) != 0 || module != _map || module->l_addr != _base) {
    dlclose(opened);
    Depart();
    return false;
  }
  {
    const std::lock_guard<std::mutex> lock(_mutex);
    if (_handle == nullptr) std::swap(_handle, opened);
    _users.fetch_add(1, std::memory_order_acq_rel);
  }
  if (opened != nullptr) dlclose(opened);  // another first user was quicker
  return true;
}

void VEKModulePin::DropUser() noexcept {
  if (_platformLoaded.load(std::memory_order_acquire)) {
    CountOnStripes(-1);
    return;
  }
  if (_users.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
  void* closing = nullptr;
  {
    const std::lock_guard<std::mutex> lock(_mutex);
    if (_users.load(std::memory_order_acquire) == 0) std::swap(closing, _handle);
  }
  if (closing != nullptr) QueueClose(closing);
}

void VEKModulePin::CountOnStripes(long iDelta) noexcept {
  const long before =
      _stripes->of[VEKThreadStripe()].users.fetch_add(iDelta, std::memory_order_acq_rel);
  if (before > kDrainedMark / 2) return;
  // Drained: the single count knows the exact number of users.
  const long now = _drained.fetch_add(iDelta, std::memory_order_acq_rel) + iDelta;
  if (now != 0 || iDelta > 0) return;
  int unloading = kUnloading;
  if (!_state.compare_exchange_strong(unloading, kClosing, std::memory_order_acq_rel)) return;
  void* handle = nullptr;
  {
    const std::lock_guard<std::mutex> lock(_mutex);
    std::swap(handle, _handle);
  }
  if (handle != nullptr) QueueClose(handle);
}

void VEKModulePin::QueueClose(void* iHandle) noexcept {
  QueuedClose close{iHandle, nullptr};
  if (_platformLoaded.load(std::memory_order_acquire)) {
    Ref();
    close.departing = this;
  }
  const std::lock_guard<std::mutex> lock(gQueueMutex);
  try {
    if (gQueue == nullptr) gQueue = new std::vector<QueuedClose>;
    gQueue->push_back(close);
    gAnyQueued.store(true, std::memory_order_release);
  } catch (const std::bad_alloc&) {
    // Without memory the module stays mapped: safe, only not given back.
    if (close.departing != nullptr) close.departing->Unref();
  }
}

bool VEKModulePin::TakeOver(void* iHandle) noexcept {
  void* extra = iHandle;
  {
    const std::lock_guard<std::mutex> lock(_mutex);
    if (_state.load(std::memory_order_acquire) != kLoaded) return false;
    if (_handle == nullptr) std::swap(_handle, extra);
    ++_loads;
  }
  if (extra != nullptr) dlclose(extra);  // the loader counts the module's load once for us
  return true;
}

void VEKModulePin::Unload() noexcept {
  {
    const std::lock_guard<std::mutex> lock(_mutex);
    if (--_loads > 0) return;  // another VEKLoadPlugin still holds it
  }
  int loaded = kLoaded;
  if (!_state.compare_exchange_strong(loaded, kUnloading, std::memory_order_seq_cst)) return;
  // Its registrations leave at once; calls in flight end first.
  VEKRetireRegistrationsOf(this);
  _drained.fetch_add(kDrainBias, std::memory_order_acq_rel);
  for (Stripe& stripe : _stripes->of)
    _drained.fetch_add(stripe.users.exchange(kDrainedMark, std::memory_order_acq_rel),
                       std::memory_order_acq_rel);
  if (_drained.fetch_sub(kDrainBias, std::memory_order_acq_rel) != kDrainBias) return;
  // No user left: closed at the next safe point.
  int unloading = kUnloading;
  void* handle = nullptr;
  if (_state.compare_exchange_strong(unloading, kClosing, std::memory_order_acq_rel)) {
    const std::lock_guard<std::mutex> lock(_mutex);
    std::swap(handle, _handle);
  }
  if (handle != nullptr) QueueClose(handle);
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
  VEKRetireRegistrationsOf(this);
  Unref();  // the table's reference
}

void VEKCloseLeftModules(void** oSelf) noexcept {
  if (!gAnyQueued.load(std::memory_order_acquire)) return;
  std::vector<QueuedClose>* queued = nullptr;
  {
    const std::lock_guard<std::mutex> lock(gQueueMutex);
    std::swap(queued, gQueue);
    gAnyQueued.store(false, std::memory_order_release);
  }
  if (queued == nullptr) return;
  // A plugin holds the platform as its dependency: closing the last one
  // would take the platform away under an object's Release, whose caller
  // may hold nothing of it. The caller gives this reference back last.
  if (oSelf != nullptr && !gPlatformStays)
    *oSelf = dlopen(ThisLibrary()->l_name, RTLD_LAZY | RTLD_NOLOAD);
  for (const QueuedClose& close : *queued) {
    dlclose(close.handle);
    if (close.departing != nullptr) {
      close.departing->Depart();
      close.departing->Unref();
    }
  }
  delete queued;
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
    const std::lock_guard<std::mutex> lock(gQueueMutex);
    delete gQueue;
    gQueue = nullptr;
  }
  delete gBeforeMain;
  gBeforeMain = nullptr;
}

void VEKRetireRegistrationsOf(const VEKModulePin* iModule) noexcept {
  const auto ofModule = [iModule](const auto& iEntry) {
    return iEntry && iEntry->gate.Module() == iModule;
  };
  try {
    for (auto& removed : VEKComponents().RemoveIf(ofModule))
      if (removed.second) removed.second->Retire();
    VEKComponentStore().Released();
    for (auto& removed : VEKImplementations().RemoveIf(ofModule)) {
      VEKForgetDictionaryDeclaration(removed.first);
      if (removed.second) removed.second->Retire();
    }
    VEKImplementationStore().Released();
  } catch (const std::bad_alloc&) {
    // The registrations stay; their gates refuse every call of a departed module.
  }
}

void VEKNoteClassPinnedBlock(const void* iBlock, const VEKModulePin* iModule) noexcept {
  tClassPinned = ClassPinnedBlock{iBlock, iModule};
}

void VEKForgetClassPinnedBlock(const void* iBlock) noexcept {
  if (tClassPinned.block == iBlock) tClassPinned = ClassPinnedBlock{nullptr, nullptr};
}

bool VEKIsClassPinnedBlock(const void* iBlock, const VEKModulePin* iModule) noexcept {
  return iBlock != nullptr && tClassPinned.block == iBlock && tClassPinned.module == iModule;
}
