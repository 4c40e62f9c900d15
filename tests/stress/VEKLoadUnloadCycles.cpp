// Load and unload cycles: the library (and the example plugin, and in one
// case the platform too) is opened with dlopen, used, and closed again, many
// times over. After each cycle dlopen(..., RTLD_NOLOAD) must give null for
// every library that was to leave; at the end resident memory, open file
// descriptors and the platform's live-object count must not have grown
// beyond a small bound since the warm-up cycles.
//
// The program links nothing of the project: it opens even the platform
// itself, so that one case can unload it. It reaches the library through a
// probe module (VEKCycleProbe.h), which brings the library with it and leaves
// with it, and calls every function it finds through the type it has.
//
//   VEKLoadUnloadCycles --list          the case names
//   VEKLoadUnloadCycles CASE [CYCLES]   exit 0 passed, 1 failed, 2 usage
#include <dirent.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <VEKSystem/VEKResult.h>

#include "VEKCycleProbe.h"

// The coverage build's profile runtime keeps resident memory for every load
// of an instrumented library (measured: 4.7 KiB a cycle with the library and
// a plugin, 9.4 KiB with the platform too); the bound grows by this much a
// cycle there, so it only catches far larger leaks.
#ifdef VEK_COVERAGE_RUNTIME
constexpr long kRuntimeBytesPerCycle = 16 * 1024;
#else
constexpr long kRuntimeBytesPerCycle = 0;
#endif

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VEK_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define VEK_SANITIZED 1
#endif
#endif

#if !defined(VEK_SYSTEM_PATH) || !defined(VEK_SYSTEMTESTKIT_PATH) ||          \
    !defined(VEK_MATFRAMEWORK_PATH) || !defined(VEK_MATINTFSERVICES_PATH) ||  \
    !defined(VEK_SAMPLE_PLUGIN_PATH) || !defined(VEK_SAMPLE_SERVICES_PATH) || \
    !defined(VEK_CYCLE_PROBE_PATH)
#error "the paths of the three libraries, the two example plugins and the probe must be given"
#endif

namespace {

struct Probe {
  long residentBytes;
  int openFds;
  long liveObjects;  // -1 where the platform is not loaded between cycles
};

long ResidentBytes() {
  long pages = 0, resident = 0;
  if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  return resident * sysconf(_SC_PAGESIZE);
}

int OpenFds() {
  int count = 0;
  if (DIR* fds = opendir("/proc/self/fd")) {
    while (dirent* entry = readdir(fds)) {
      if (entry->d_name[0] != '.') ++count;
    }
    closedir(fds);
  }
  return count - 1;  // the directory stream's own descriptor
}

bool IsLoaded(const char* iPath) {
  void* handle = dlopen(iPath, RTLD_NOW | RTLD_NOLOAD);
  if (handle == nullptr) return false;
  dlclose(handle);
  return true;
}

// The function iName as the type F it has.
template <typename F>
F Symbol(void* iLibrary, const char* iName) {
  void* address = dlsym(iLibrary, iName);
  if (address == nullptr) {
    std::fprintf(stderr, "missing symbol %s: %s\n", iName, dlerror());
    std::exit(1);
  }
  return reinterpret_cast<F>(address);
}

void* Open(const char* iPath) {
  void* handle = dlopen(iPath, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    std::fprintf(stderr, "cannot load %s: %s\n", iPath, dlerror());
    std::exit(1);
  }
  return handle;
}

void Close(void* iHandle, const char* iPath) {
  if (dlclose(iHandle) != 0) {
    std::fprintf(stderr, "cannot unload %s: %s\n", iPath, dlerror());
    std::exit(1);
  }
}

// How many times the platform was asked for the component iName, as the test
// kit counts it (opened once, before the platform, which it brings with it);
// -1 where the platform is not held between cycles.
long RequestCount(void* iSystem, const char* iName) {
  using Count = std::size_t (*)(const char*);  // VEKSystemTestKit::ComponentRequestCount
  if (iSystem == nullptr) return -1;
  static void* const kit = Open(VEK_SYSTEMTESTKIT_PATH);
  return static_cast<long>(
      Symbol<Count>(kit, "_ZN16VEKSystemTestKit21ComponentRequestCountEPKc")(iName));
}

// One use of the library: builds the registry and reads it, registers and
// sets an environment variable, makes the bag NLS info instance and asks a
// facade twice, which makes the held refresh manager once when a plugin
// provides it. Fails the run when an answer is wrong.
bool UseLibrary(void* iProbe, void* iSystem, int iExpectedRows, bool iRefreshManager) {
  const int rows = Symbol<decltype(&VEKCycleProbe_Rows)>(iProbe, "VEKCycleProbe_Rows")();
  const auto type2Index =
      Symbol<decltype(&VEKCycleProbe_Type2Index)>(iProbe, "VEKCycleProbe_Type2Index");
  const auto set = Symbol<decltype(&VEKCycleProbe_Set)>(iProbe, "VEKCycleProbe_Set");
  const auto isDefined =
      Symbol<decltype(&VEKCycleProbe_IsDefined)>(iProbe, "VEKCycleProbe_IsDefined");
  if (!Symbol<decltype(&VEKCycleProbe_HasBagInfo)>(iProbe, "VEKCycleProbe_HasBagInfo")()) {
    std::fprintf(stderr, "no bag NLS info instance\n");
    return false;
  }
  const auto isInMatTransaction = Symbol<decltype(&VEKCycleProbe_IsInMatTransaction)>(
      iProbe, "VEKCycleProbe_IsInMatTransaction");
  const long requestsBefore = RequestCount(iSystem, "VEKMatVisuRefreshManager");
  if (isInMatTransaction() != 0 || isInMatTransaction() != 0) {
    std::fprintf(stderr, "a transaction that nobody opened\n");
    return false;
  }
  // The freshly loaded library holds no manager yet: it makes one, once.
  const long requests = RequestCount(iSystem, "VEKMatVisuRefreshManager") - requestsBefore;
  if (iRefreshManager && iSystem != nullptr && requests != 1) {
    std::fprintf(stderr, "the refresh manager was asked for %ld times, not once\n", requests);
    return false;
  }
  if (rows != iExpectedRows || type2Index("Rendering") != 1) {
    std::fprintf(stderr, "registry of %d rows, %d expected\n", rows, iExpectedRows);
    return false;
  }
  if (iExpectedRows == 6 && type2Index("Sample") != 6) {
    std::fprintf(stderr, "the sample row is missing\n");
    return false;
  }
  // A fresh library starts with empty lists: the variable is unknown until
  // this Set registers it.
  if (isDefined("VEK_CYCLE_VARIABLE") || set("VEK_CYCLE_VARIABLE", "on") != S_OK ||
      !isDefined("VEK_CYCLE_VARIABLE")) {
    std::fprintf(stderr, "the environment manager kept state across a reload\n");
    return false;
  }
  return true;
}

long LiveObjects(void* iSystem) {
  using Count = std::size_t (*)() noexcept;  // VEKLiveObjectCount
  return static_cast<long>(Symbol<Count>(iSystem, "_Z18VEKLiveObjectCountv")());
}

struct Case {
  const char* name;
  const char* plugin;   // loaded before and unloaded after the library, or null
  int rows;             // registry rows the library must show
  bool refreshManager;  // the plugin provides the visualisation refresh manager
  bool unloadPlatform;  // the platform leaves with the library each cycle
  int defaultCycles;
  // Resident memory growth allowed over the second half of the cycles. The
  // allocator may take one more step of about 130 KiB late in a run and then
  // stays flat; a leak of 1 KiB a cycle exceeds these bounds.
  long residentBoundBytes;
  // Printed when the growth bound fails: a fault known to cause it.
  const char* knownFault;
};

const Case kCases[] = {
    {"library", nullptr, 5, false, false, 1000, 512 * 1024, nullptr},
    {"plugin", VEK_SAMPLE_PLUGIN_PATH, 6, false, false, 1000, 512 * 1024, nullptr},
    {"services", VEK_SAMPLE_SERVICES_PATH, 5, true, false, 1000, 512 * 1024, nullptr},
    {"platform", nullptr, 5, false, true, 400, 256 * 1024,
     "the platform libraries do not free their process-wide tables when they are unloaded "
     "(LeakSanitizer: 2,548 bytes in 31 allocations a cycle)"},
};

// One cycle; false when something was wrong.
bool Cycle(const Case& iCase, void* iSystem) {
  void* plugin = iCase.plugin != nullptr ? Open(iCase.plugin) : nullptr;
  void* probe = Open(VEK_CYCLE_PROBE_PATH);
  bool ok = UseLibrary(probe, iSystem, iCase.rows, iCase.refreshManager);
  Close(probe, VEK_CYCLE_PROBE_PATH);
  if (plugin != nullptr) Close(plugin, iCase.plugin);
  const char* leaving[] = {VEK_CYCLE_PROBE_PATH,
                           VEK_MATINTFSERVICES_PATH,
                           VEK_SAMPLE_PLUGIN_PATH,
                           VEK_SAMPLE_SERVICES_PATH,
                           iCase.unloadPlatform ? VEK_MATFRAMEWORK_PATH : nullptr,
                           iCase.unloadPlatform ? VEK_SYSTEM_PATH : nullptr};
  for (const char* path : leaving) {
    if (path != nullptr && IsLoaded(path)) {
      std::fprintf(stderr, "%s stayed loaded\n", path);
      ok = false;
    }
  }
  return ok;
}

int Run(const Case& iCase, int iCycles) {
  setenv("VEK_MSGCATALOG_PATH", VEK_CATALOG_DIR, 1);
  unsetenv("VEK_CYCLE_VARIABLE");
  // The test kit comes first and brings the platform: the platform binds the
  // kit's hooks only when the kit is loaded with it, never later.
  if (!iCase.unloadPlatform) RequestCount(Open(VEK_SYSTEMTESTKIT_PATH), "");
  void* system = iCase.unloadPlatform ? nullptr : Open(VEK_SYSTEM_PATH);
  void* framework = iCase.unloadPlatform ? nullptr : Open(VEK_MATFRAMEWORK_PATH);
  const auto probe = [&] {
    return Probe{ResidentBytes(), OpenFds(), system != nullptr ? LiveObjects(system) : -1};
  };
  // The first half fills the allocator's and the loader's caches.
  const int warmUp = iCycles / 2 > 0 ? iCycles / 2 : 1;
  Probe start{};
  for (int cycle = 1; cycle <= iCycles; ++cycle) {
    if (!Cycle(iCase, system)) {
      std::fprintf(stderr, "%s: cycle %d failed\n", iCase.name, cycle);
      return 1;
    }
    if (cycle == warmUp) start = probe();
  }
  const Probe end = probe();
  const long residentGrowth = end.residentBytes - start.residentBytes;
  std::printf(
      "%s: %d cycles; from cycle %d to the end: resident %+ld bytes (%+.1f a cycle), "
      "fds %+d, live objects %+ld\n",
      iCase.name, iCycles, warmUp, residentGrowth,
      static_cast<double>(residentGrowth) / (iCycles - warmUp > 0 ? iCycles - warmUp : 1),
      end.openFds - start.openFds, end.liveObjects - start.liveObjects);
  bool ok = end.openFds == start.openFds && end.liveObjects == start.liveObjects;
  const long bound = iCase.residentBoundBytes + kRuntimeBytesPerCycle * (iCycles - warmUp);
#ifndef VEK_SANITIZED
  // Sanitizer runtimes keep freed memory back on purpose; there the leak
  // checker, not the resident size, says whether memory was lost.
  // Under a user-mode emulator (named by cmake/toolchains/vek-emulator.sh)
  // the resident size is the emulator's, which keeps the code it translated
  // for every fresh load of a library.
  if (const char* emulator = std::getenv("VEK_TEST_EMULATOR")) {
    std::printf("%s: resident growth not bounded: under %s it measures the emulator\n",
                iCase.name, emulator);
  } else {
    ok = ok && residentGrowth <= bound;
  }
#endif
  if (!ok) {
    std::fprintf(stderr,
                 "%s: growth beyond the bound (resident %ld bytes allowed, fds and live "
                 "objects none)\n",
                 iCase.name, bound);
    if (iCase.knownFault != nullptr) std::fprintf(stderr, "known cause: %s\n", iCase.knownFault);
  }
  // The platform stays loaded to the end of the process: unloading it is
  // the platform case's business, and the leak checker would count its
  // tables here.
  (void)framework;
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--list") == 0) {
    for (const Case& c : kCases) std::printf("%s\n", c.name);
    return 0;
  }
  if (argc == 2 || argc == 3) {
    for (const Case& c : kCases) {
      if (std::strcmp(argv[1], c.name) != 0) continue;
      const int cycles = argc == 3 ? std::atoi(argv[2]) : c.defaultCycles;
      if (cycles > 0) return Run(c, cycles);
    }
  }
  std::fprintf(stderr, "usage: %s --list | CASE [CYCLES]\n", argv[0]);
  return 2;
}
