// The Linux port of the OS layer (VEKSystem/internal/VEKOs.h): glibc's
// dynamic loader and its records (link_map, the ELF dynamic section),
// membarrier, futex, POSIX thread keys and fork handlers, /proc/self/exe.
#include <VEKSystem/internal/VEKOs.h>

#include <dlfcn.h>
#include <elf.h>
#include <link.h>
#include <linux/futex.h>
#include <linux/membarrier.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <functional>

namespace {

// The record is the loader's own link_map, so it may be read only while the module stays loaded.
const link_map* MapOf(VEKOsModule iModule) noexcept {
  return static_cast<const link_map*>(iModule.record);
}

// A null map becomes the empty module, which the lookups below also return on failure.
VEKOsModule IdentityOf(const link_map* iMap) noexcept {
  return iMap != nullptr ? VEKOsModule{iMap, iMap->l_addr} : VEKOsModule{};
}

// An object of this module, whose address the loader maps to its file.
const char kOwnAnchor = 0;

// --- Modules loaded before main ----------------------------------------------
// The main program's DT_NEEDED dependencies, and theirs, are loaded before
// main and never leave before exit.

// iOffset is a dynamic entry's d_val, as wide as the target's ELF class has it.
const char* DynamicString(const link_map* iModule, ElfW(Addr) iTable,
                          decltype(ElfW(Dyn)::d_un.d_val) iOffset) {
  // The loader relocates the table's address in place on most targets; an
  // unrelocated one is an offset from the load base.
  if (iTable < iModule->l_addr) iTable += iModule->l_addr;
  // With a base of 0x7f0000000000, a table at 0x400 becomes 0x7f0000000400 and offset 0x10 yields
  // 0x7f0000000410; a relocated address is not below the base and stays as it is.
  return reinterpret_cast<const char*>(iTable) + iOffset;
}

// The names iModule needs (DT_NEEDED) and its own (DT_SONAME).
void NamesOf(const link_map* iModule, std::vector<const char*>* oNeeded, const char** oSoname) {
  if (iModule->l_ld == nullptr) return;
  ElfW(Addr) strtab = 0;
  // The string table is found in a pass of its own because name entries may come before DT_STRTAB.
  for (const ElfW(Dyn)* entry = iModule->l_ld; entry->d_tag != DT_NULL; ++entry)
    if (entry->d_tag == DT_STRTAB) strtab = entry->d_un.d_ptr;
  if (strtab == 0) return;
  for (const ElfW(Dyn)* entry = iModule->l_ld; entry->d_tag != DT_NULL; ++entry) {
    // A null output skips that kind of name. The pointers lead into the module's mapped string
    // table and last only as long as it does.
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

// --- Images --------------------------------------------------------------------

struct ImageSearch {
  const link_map* module;
  VEKOsAddressRange range;
};

int NoteImage(dl_phdr_info* iInfo, std::size_t, void* ioSearch) {
  auto* search = static_cast<ImageSearch*>(ioSearch);
  // The walk's records carry no link_map, so base and name together identify the module; objects
  // linked at fixed addresses can share base 0.
  if (iInfo->dlpi_addr != search->module->l_addr || iInfo->dlpi_name == nullptr ||
      std::strcmp(iInfo->dlpi_name, search->module->l_name) != 0)
    return 0;
  VEKOsAddressRange& range = search->range;
  for (ElfW(Half) i = 0; i < iInfo->dlpi_phnum; ++i) {
    const ElfW(Phdr)& header = iInfo->dlpi_phdr[i];
    if (header.p_type != PT_LOAD) continue;
    const std::uintptr_t begin = iInfo->dlpi_addr + header.p_vaddr;
    const std::uintptr_t end = begin + header.p_memsz;
    // An empty range takes the first segment's begin, since its initial value is no real minimum.
    // With base 0x10000, segments at 0x0 (size 0x500) and 0x2000 (size 0x300) give 0x10000 to
    // 0x12300, the gap included.
    if (range.begin == range.end || begin < range.begin) range.begin = begin;
    if (end > range.end) range.end = end;
  }
  return 1;
}

struct FileVisit {
  bool (*visit)(const char*, void*);
  void* context;
};

int VisitFile(dl_phdr_info* iInfo, std::size_t, void* ioVisit) {
  const auto* visit = static_cast<const FileVisit*>(ioVisit);
  // The main program is listed with an empty name and is skipped; returning 0 continues the walk.
  if (iInfo->dlpi_name == nullptr || iInfo->dlpi_name[0] == '\0') return 0;
  return visit->visit(iInfo->dlpi_name, visit->context) ? 1 : 0;
}

long Membarrier(int iCommand) noexcept { return syscall(__NR_membarrier, iCommand, 0, 0); }

static_assert(sizeof(pthread_key_t) <= sizeof(VEKOsThreadExitHook),
              "a thread key fits in the hook");

}  // namespace

// --- Module identity -------------------------------------------------------------

VEKOsModule VEKOsModuleOf(const void* iAddress) noexcept {
  Dl_info info;
  link_map* module = nullptr;
  if (dladdr1(iAddress, &info, reinterpret_cast<void**>(&module), RTLD_DL_LINKMAP) == 0)
    return VEKOsModule{};
  return IdentityOf(module);
}

VEKOsModule VEKOsModuleOfHandle(void* iHandle) noexcept {
  link_map* module = nullptr;
  if (iHandle == nullptr || dlinfo(iHandle, RTLD_DI_LINKMAP, &module) != 0) return VEKOsModule{};
  return IdentityOf(module);
}

const char* VEKOsModulePath(VEKOsModule iModule) noexcept {
  const link_map* map = MapOf(iModule);
  return map != nullptr && map->l_name != nullptr ? map->l_name : "";
}

// The dynamic section is mapped with its module, so it serves as an address inside it. The module
// must not be empty: its record is read unchecked.
const void* VEKOsAddressIn(VEKOsModule iModule) noexcept { return MapOf(iModule)->l_ld; }

// The module must not be empty; if the walk meets no match, the returned range is still empty.
VEKOsAddressRange VEKOsImageOf(VEKOsModule iModule) noexcept {
  ImageSearch search{MapOf(iModule), VEKOsAddressRange{}};
  dl_iterate_phdr(&NoteImage, &search);
  return search.range;
}

const char* VEKOsFileOf(const void* iAddress) noexcept {
  Dl_info info;
  if (iAddress == nullptr || dladdr(iAddress, &info) == 0) return nullptr;
  return info.dli_fname;
}

const char* VEKOsOwnPath() noexcept { return VEKOsFileOf(&kOwnAnchor); }

// True means the visitor ended the walk by returning true; false means the walk ran to its end.
bool VEKOsForEachLoadedFile(bool (*iVisit)(const char* iFile, void* ioContext), void* ioContext) {
  FileVisit visit{iVisit, ioContext};
  return dl_iterate_phdr(&VisitFile, &visit) != 0;
}

// --- The set loaded before main ----------------------------------------------------

std::vector<const void*> VEKOsModulesLoadedBeforeMain() {
  std::vector<const void*> loaded;
  void* main = dlopen(nullptr, RTLD_LAZY | RTLD_NOLOAD);
  if (main == nullptr) return {};
  link_map* first = nullptr;
  if (dlinfo(main, RTLD_DI_LINKMAP, &first) != 0 || first == nullptr) {
    dlclose(main);
    return {};
  }
  // Closing this handle leaves the records usable, because the main program is never unloaded.
  dlclose(main);
  std::vector<const link_map*> all;
  for (const link_map* module = first; module != nullptr; module = module->l_next)
    all.push_back(module);
  loaded.push_back(first);
  // The result doubles as the work queue: modules appended here have their own needs followed
  // later. The loop goes by index because push_back may move the elements, and it ends because no
  // module is added twice.
  for (std::size_t next = 0; next < loaded.size(); ++next) {
    std::vector<const char*> needed;
    NamesOf(static_cast<const link_map*>(loaded[next]), &needed, nullptr);
    for (const char* name : needed) {
      for (const link_map* candidate : all) {
        const char* soname = nullptr;
        NamesOf(candidate, nullptr, &soname);
        // A library without a DT_SONAME can only be matched by its file name, hence the second
        // test.
        const bool named =
            (soname != nullptr && std::strcmp(soname, name) == 0) ||
            (candidate->l_name != nullptr && std::strcmp(BaseName(candidate->l_name), name) == 0);
        if (named && std::find(loaded.begin(), loaded.end(), candidate) == loaded.end())
          loaded.push_back(candidate);
      }
    }
  }
  // Callers that search the list must use the same std::less order; it is total even for unrelated
  // pointers.
  std::sort(loaded.begin(), loaded.end(), std::less<const void*>());
  return loaded;
}

// --- Pin and close -------------------------------------------------------------------

void* VEKOsLoad(const char* iPath) noexcept { return dlopen(iPath, RTLD_NOW | RTLD_LOCAL); }

// RTLD_NOLOAD yields null unless the file is already loaded. A successful pin holds a reference
// that needs its own VEKOsClose.
void* VEKOsPin(const char* iPath) noexcept { return dlopen(iPath, RTLD_LAZY | RTLD_NOLOAD); }

// True means one reference was dropped, not that the module has been unmapped.
bool VEKOsClose(void* iHandle) noexcept { return dlclose(iHandle) == 0; }

// Reading the error also clears it, so a second call in a row returns null.
const char* VEKOsLoadError() noexcept { return dlerror(); }

// --- The process-wide barrier ----------------------------------------------------------

bool VEKOsEnableProcessBarrier() noexcept {
  // The query returns a bit mask of supported commands, or a negative value where the kernel has
  // no membarrier.
  const long commands = Membarrier(MEMBARRIER_CMD_QUERY);
  if (commands < 0 || (commands & MEMBARRIER_CMD_PRIVATE_EXPEDITED) == 0) return false;
  return Membarrier(MEMBARRIER_CMD_REGISTER_PRIVATE_EXPEDITED) == 0;
}

bool VEKOsProcessBarrier() noexcept {
  if (Membarrier(MEMBARRIER_CMD_PRIVATE_EXPEDITED) == 0) return true;
  // A fork child is not registered yet.
  if (Membarrier(MEMBARRIER_CMD_REGISTER_PRIVATE_EXPEDITED) == 0 &&
      Membarrier(MEMBARRIER_CMD_PRIVATE_EXPEDITED) == 0)
    return true;
  // The global command needs no registration but is much slower, so it comes last. If it fails
  // too, no barrier has taken place and the caller must not rely on one.
  return Membarrier(MEMBARRIER_CMD_GLOBAL) == 0;
}

// --- Address wait and wake ----------------------------------------------------------------

void VEKOsWait(const std::atomic<int>& iWord, int iExpected) noexcept {
  // The kernel sleeps only if the word still equals iExpected, so a change made just before the
  // call is not slept through. Signals and spurious wakes also return, and the result is dropped,
  // so callers must recheck the word in a loop.
  syscall(SYS_futex, reinterpret_cast<const int*>(&iWord), FUTEX_WAIT_PRIVATE, iExpected, nullptr,
          nullptr, 0);
}

// The new value must be stored before this call, or a woken thread may see the old one and sleep
// again.
void VEKOsWakeAll(std::atomic<int>& iWord) noexcept {
  syscall(SYS_futex, reinterpret_cast<int*>(&iWord), FUTEX_WAKE_PRIVATE, INT_MAX, nullptr, nullptr,
          0);
}

// --- The thread-exit hook ---------------------------------------------------------------------

bool VEKOsMakeThreadExitHook(VEKOsThreadExitHook& oHook, void (*iAtExit)(void*)) noexcept {
  pthread_key_t key{};
  // At thread exit, iAtExit runs only for threads whose value is non-null, so each thread has to
  // arm the hook for itself.
  if (pthread_key_create(&key, iAtExit) != 0) return false;
  oHook = static_cast<VEKOsThreadExitHook>(key);
  return true;
}

bool VEKOsArmThreadExitHook(VEKOsThreadExitHook iHook, void* iValue) noexcept {
  return pthread_setspecific(static_cast<pthread_key_t>(iHook), iValue) == 0;
}

void VEKOsDropThreadExitHook(VEKOsThreadExitHook iHook) noexcept {
  // Deleting the key runs no exit functions; values still armed remain the caller's to clean up.
  pthread_key_delete(static_cast<pthread_key_t>(iHook));
}

// --- Fork hooks ------------------------------------------------------------------------------

// glibc ties the handlers to the module that registers them (this one: the
// port is compiled into it) and drops them when it is unloaded.
bool VEKOsOnFork(void (*iPrepare)(), void (*iParent)(), void (*iChild)()) noexcept {
  // Prepare handlers run in reverse order of registration and the other two in order, so locks
  // held across a fork nest.
  return pthread_atfork(iPrepare, iParent, iChild) == 0;
}

// --- The process's paths -------------------------------------------------------------------------

std::string VEKOsExecutablePath() {
  char exe[4096];
  const ssize_t length = readlink("/proc/self/exe", exe, sizeof exe);
  // readlink adds no terminator and cuts a long path silently. A result of 4096 bytes may be cut
  // and is refused, so 4095 is the longest path returned.
  if (length <= 0 || static_cast<std::size_t>(length) >= sizeof exe) return std::string();
  return std::string(exe, static_cast<std::size_t>(length));
}
