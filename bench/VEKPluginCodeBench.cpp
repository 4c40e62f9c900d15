// What it costs to run code that a plugin registered, beside the same code
// registered by the main program: making a component by name and releasing
// it, and querying an object of a late type for the implementation the
// dictionary holds for it (then releasing it). The same source
// (plugin/VEKBenchPluginCode.cpp) is built into the program ("Main"), into a
// library the program links, loaded before main ("Needed"), into a plugin
// the program opens with a raw dlopen ("Raw") and into one it loads with
// VEKLoadPlugin ("Loaded"). Every object made dies in the loop, so each call
// is a plugin's first user again. Each copy is a row over the main program's
// copy, interleaved in one process, on one thread and on eight at once, with
// instructions and atomic read-modify-writes beside time
// (support/VEKInterleavedRows.h).
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <VEKSystem/VEKBaseUnknown.h>
#include <VEKSystem/VEKIAlias.h>
#include <VEKSystem/VEKInstantiateComponent.h>
#include <VEKSystem/VEKObject.h>
#include <VEKSystem/VEKPlugin.h>

#include "support/VEKInterleavedRows.h"

// The library linked to the program: its registrations are made before main.
extern "C" int VEKBenchNeededAnchor();

namespace {

// Each copy's names, by copy: "VEKBench<Copy>_Component", "..._LateType".
enum Copy { kMain, kNeeded, kRaw, kLoaded, kCopies };
const char* const kCopyNames[kCopies] = {"Main", "Needed", "Raw", "Loaded"};
std::string gComponent[kCopies];
std::string gLateType[kCopies];

template <int kCopy>
void InstantiateRelease(long iCount) {
  const char* const name = gComponent[kCopy].c_str();
  for (long i = 0; i < iCount; ++i) {
    void* found = nullptr;
    if (FAILED(VEKInstantiateComponent(name, IID_VEKIAlias, &found))) {
      std::fprintf(stderr, "VEKPluginCodeBench: no component %s\n", name);
      std::abort();
    }
    static_cast<IUnknown*>(found)->Release();
  }
}

// The late type's object each thread queries, made on the thread's first
// batch (outside the counted one) and released as the thread ends.
class Owner {
 public:
  explicit Owner(const std::string& iLateType)
      : _object(new VEKObject(iLateType.c_str(), nullptr)) {}
  ~Owner() { _object->Release(); }
  Owner(const Owner&) = delete;
  Owner& operator=(const Owner&) = delete;
  VEKObject* Get() const { return _object; }

 private:
  VEKObject* const _object;
};

template <int kCopy>
void LateTypeQueryRelease(long iCount) {
  thread_local const Owner owner(gLateType[kCopy]);
  VEKObject* const object = owner.Get();
  for (long i = 0; i < iCount; ++i) {
    void* found = nullptr;
    if (FAILED(object->QueryInterface(IID_VEKIAlias, &found))) {
      std::fprintf(stderr, "VEKPluginCodeBench: no implementation for %s\n",
                   gLateType[kCopy].c_str());
      std::abort();
    }
    static_cast<IUnknown*>(found)->Release();
  }
}

}  // namespace

int main(int argc, char** argv) {
  (void)VEKBenchNeededAnchor();
  void* raw = dlopen(VEK_BENCH_RAW_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
  VEKPlugin* loaded = VEKLoadPlugin(VEK_BENCH_LOADED_PLUGIN_PATH);
  if (raw == nullptr || loaded == nullptr) {
    std::fprintf(stderr, "cannot load the benchmark's plugins: %s\n",
                 raw == nullptr ? dlerror() : VEKPluginLoadError());
    return 1;
  }
  for (int copy = 0; copy < kCopies; ++copy) {
    const std::string prefix = std::string("VEKBench") + kCopyNames[copy];
    gComponent[copy] = prefix + "_Component";
    gLateType[copy] = prefix + "_LateType";
  }

  // The bound that plugin code is held to: 1.2x the main program's copy.
  const std::vector<VEKInterleavedRow> rows = {
      {"component, VEKLoadPlugin plugin / main program", InstantiateRelease<kLoaded>,
       InstantiateRelease<kMain>, 1, 1.2, 1.2},
      {"component, VEKLoadPlugin plugin / main program", InstantiateRelease<kLoaded>,
       InstantiateRelease<kMain>, 8},
      {"late type, VEKLoadPlugin plugin / main program", LateTypeQueryRelease<kLoaded>,
       LateTypeQueryRelease<kMain>, 1, 1.2, 1.2},
      {"late type, VEKLoadPlugin plugin / main program", LateTypeQueryRelease<kLoaded>,
       LateTypeQueryRelease<kMain>, 8},
      {"component, library loaded before main / main program", InstantiateRelease<kNeeded>,
       InstantiateRelease<kMain>, 1},
      {"late type, library loaded before main / main program", LateTypeQueryRelease<kNeeded>,
       LateTypeQueryRelease<kMain>, 1},
      {"component, raw-opened plugin / main program", InstantiateRelease<kRaw>,
       InstantiateRelease<kMain>, 1},
      {"component, raw-opened plugin / main program", InstantiateRelease<kRaw>,
       InstantiateRelease<kMain>, 8},
      {"late type, raw-opened plugin / main program", LateTypeQueryRelease<kRaw>,
       LateTypeQueryRelease<kMain>, 1},
  };
  const int result = VEKRunInterleavedRows(
      argc, argv, "Registered code of a plugin / the same code in the main program:", rows);
  VEKUnloadPlugin(loaded);
  dlclose(raw);
  return result;
}
