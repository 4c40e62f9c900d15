// What it costs to run code that a plugin registered, beside the same code
// registered by the main program: making a component by name and releasing
// it, and querying an object of a late type for the implementation the
// dictionary holds for it (then releasing it). The same source
// (plugin/VEKBenchPluginCode.cpp) is built into the program ("Main"), into a
// library the program links, loaded before main ("Needed"), into a plugin
// the program opens with a raw dlopen ("Raw") and into one it loads with
// VEKLoadPlugin ("Loaded"). Every object made dies in the loop, so each call
// is a plugin's first user again. One thread, and eight at once in real
// time (time per call); the summary gives each copy's median over the main
// program's.
#include <dlfcn.h>

#include <cstdio>
#include <iostream>
#include <string>

#include <benchmark/benchmark.h>

#include <VEKSystem/VEKBaseUnknown.h>
#include <VEKSystem/VEKIAlias.h>
#include <VEKSystem/VEKInstantiateComponent.h>
#include <VEKSystem/VEKObject.h>
#include <VEKSystem/VEKPlugin.h>

#include "support/VEKRatioReporter.h"

// The library linked to the program: its registrations are made before main.
extern "C" int VEKBenchNeededAnchor();

namespace {

void InstantiateRelease(benchmark::State& ioState, const char* iName) {
  for (auto _ : ioState) {
    void* found = nullptr;
    if (FAILED(VEKInstantiateComponent(iName, IID_VEKIAlias, &found))) {
      ioState.SkipWithError("no component");
      break;
    }
    static_cast<IUnknown*>(found)->Release();
  }
}

void LateTypeQueryRelease(benchmark::State& ioState, const char* iLateType) {
  VEKObject* owner = new VEKObject(iLateType, nullptr);
  for (auto _ : ioState) {
    void* found = nullptr;
    if (FAILED(owner->QueryInterface(IID_VEKIAlias, &found))) {
      ioState.SkipWithError("no implementation");
      break;
    }
    static_cast<IUnknown*>(found)->Release();
  }
  owner->Release();
}

const char* const kCopies[] = {"Main", "Needed", "Raw", "Loaded"};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  (void)VEKBenchNeededAnchor();
  void* raw = dlopen(VEK_BENCH_RAW_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
  VEKPlugin* loaded = VEKLoadPlugin(VEK_BENCH_LOADED_PLUGIN_PATH);
  if (raw == nullptr || loaded == nullptr) {
    std::fprintf(stderr, "cannot load the benchmark's plugins: %s\n", dlerror());
    return 1;
  }
  static std::string names[4][2];
  for (int copy = 0; copy < 4; ++copy) {
    const std::string prefix = std::string("VEKBench") + kCopies[copy];
    names[copy][0] = prefix + "_Component";
    names[copy][1] = prefix + "_LateType";
    benchmark::RegisterBenchmark(("BM_Component_" + std::string(kCopies[copy])).c_str(),
                                 InstantiateRelease, names[copy][0].c_str())
        ->Threads(1)
        ->Threads(8)
        ->UseRealTime();
    benchmark::RegisterBenchmark(("BM_LateType_" + std::string(kCopies[copy])).c_str(),
                                 LateTypeQueryRelease, names[copy][1].c_str())
        ->Threads(1)
        ->Threads(8)
        ->UseRealTime();
  }
  VEKRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::vector<VEKRatioReporter::Ratio> ratios;
  for (const char* operation : {"Component", "LateType"}) {
    for (int copy = 1; copy < 4; ++copy) {
      for (const char* threads : {"/real_time/threads:1", "/real_time/threads:8"}) {
        const std::string run = std::string("BM_") + operation + "_";
        ratios.push_back({std::string(operation) + " " + kCopies[copy] + " / Main" + threads,
                          run + kCopies[copy] + threads, run + "Main" + threads});
      }
    }
  }
  reporter.PrintSummary(std::cout,
                        "Ratios of medians (time per call of the copy over the main program's):",
                        ratios, 56);
  VEKUnloadPlugin(loaded);
  dlclose(raw);
  benchmark::Shutdown();
  return 0;
}
