// The service facades beside raw baselines that do the same calls by hand:
// RemoveMaterials against VEKInstantiateComponent, RemoveListedMaterials and
// Release; GetVisuManager once its manager is held against copying a handle;
// IsAMaterialInNav against the same cast and the three typing checks called
// directly. Every row has a single-thread and an 8-thread run, since each
// touches process-wide state (the component table, the held manager's
// reference count, the typing services' counters). The summary gives the
// single-thread ratios and, for each row, the throughput of 8 threads
// against 1.
#include <chrono>
#include <iomanip>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include <VEKMatFramework/VEKILqeObject.h>
#include <VEKMatFramework/VEKIMatNavigationBridge.h>
#include <VEKMatFramework/VEKIMatTypingServices.h>
#include <VEKMatFramework/VEKIMatVisuManager.h>
#include <VEKMatFramework/VEKIPLMComponent.h>
#include <VEKMatFramework/VEKMatComponentNames.h>
#include <VEKMatInterfaces/VEKMaterialProtectedTools.h>
#include <VEKMatInterfaces/VEKMaterialTools.h>
#include <VEKSystem/VEKInstantiateComponent.h>
#include <VEKSystem/VEKMetaClass.h>
#include <VEKSystem/VEKSystemRegistration.h>

#include "support/VEKRatioReporter.h"

namespace {

// --- The services -------------------------------------------------------------

class BenchBridge : public VEKIMatNavigationBridge {
 public:
  HRESULT RemoveListedMaterials(VEKListPtrVEKIPLMComponent& iComponents,
                                unsigned char iFlag) override {
    return iComponents.Size() + iFlag > 0 ? S_OK : S_FALSE;
  }
};

class BenchVisuManager : public VEKIMatVisuManager {
 public:
  HRESULT RefreshMaterialDisplay(VEKBaseUnknown*) override { return S_OK; }
};

class BenchLqeObject : public VEKILqeObject {
 public:
  VEKIType_var GetKnowledgeType() const override { return VEKIType_var(); }
};

}  // namespace

// A PLM component under a class name of its own, whose knowledge object the
// interface dictionary gives for that late type.
class BenchComponent : public VEKIPLMComponent {
  VEK_DECLARE_CLASS_OPERATIONS(BenchComponent)
 public:
  VEKUnicodeString GetPLMType() const override { return VEKUnicodeString(); }
};

VEK_IMPLEMENT_CLASS(BenchComponent, VEKIPLMComponent, VEKClassKindImplementation,
                    VEK_NULL_LATE_TYPE, "VEKMatToolsBench")

namespace {

// Each service is one long-lived object; every making hands out a new
// reference on it, so the rows measure the lookup, not an allocator.
VEKSystemRegistration::ObjectFactory HandOut(VEKBaseUnknown* iObject) {
  return [iObject]() -> VEKBaseUnknown* {
    iObject->AddRef();
    return iObject;
  };
}

struct Setting {
  BenchBridge bridge;
  BenchComponent component;
  VEKListPtrVEKIPLMComponent components;
  VEKIMatVisuManager_var rawHeld;
};
Setting* gSetting = nullptr;

constexpr int kRepetitions = 5;

void Threads(benchmark::internal::Benchmark* ioBenchmark) {
  ioBenchmark->Threads(1)->Threads(8)->UseRealTime()->Repetitions(kRepetitions);
}

// --- RemoveMaterials -------------------------------------------------------------

void BM_RemoveMaterials(benchmark::State& ioState) {
  for (auto _ : ioState)
    benchmark::DoNotOptimize(VEKMaterialTools::RemoveMaterials(gSetting->components, 3));
  ioState.SetItemsProcessed(ioState.iterations());
}
BENCHMARK(BM_RemoveMaterials)->Apply(Threads);

void BM_Raw_RemoveMaterials(benchmark::State& ioState) {
  for (auto _ : ioState) {
    void* made = nullptr;
    HRESULT result = E_FAIL;
    if (SUCCEEDED(
            VEKInstantiateComponent(kVEKMatNavigationBridge, IID_VEKIMatNavigationBridge, &made)) &&
        made != nullptr) {
      auto* const bridge =
          static_cast<VEKIMatNavigationBridge*>(static_cast<VEKBaseUnknown*>(made));
      result = bridge->RemoveListedMaterials(gSetting->components, 3);
      bridge->Release();
    }
    benchmark::DoNotOptimize(result);
  }
  ioState.SetItemsProcessed(ioState.iterations());
}
BENCHMARK(BM_Raw_RemoveMaterials)->Apply(Threads);

// --- GetVisuManager once held ------------------------------------------------------

void BM_GetVisuManager(benchmark::State& ioState) {
  for (auto _ : ioState) {
    const VEKIMatVisuManager_var manager = VEKMaterialProtectedTools::GetVisuManager();
    benchmark::DoNotOptimize(manager.Get());
  }
  ioState.SetItemsProcessed(ioState.iterations());
}
BENCHMARK(BM_GetVisuManager)->Apply(Threads);

// An out-of-line call that hands out a copy of a held handle.
[[gnu::noinline]] VEKIMatVisuManager_var RawHeldCopy() { return gSetting->rawHeld; }

void BM_Raw_GetVisuManager(benchmark::State& ioState) {
  for (auto _ : ioState) {
    const VEKIMatVisuManager_var manager = RawHeldCopy();
    benchmark::DoNotOptimize(manager.Get());
  }
  ioState.SetItemsProcessed(ioState.iterations());
}
BENCHMARK(BM_Raw_GetVisuManager)->Apply(Threads);

// --- IsAMaterialInNav, all three checks asked ---------------------------------------

void BM_IsAMaterialInNav(benchmark::State& ioState) {
  for (auto _ : ioState)
    benchmark::DoNotOptimize(VEKMaterialProtectedTools::IsAMaterialInNav(&gSetting->component));
  ioState.SetItemsProcessed(ioState.iterations());
}
BENCHMARK(BM_IsAMaterialInNav)->Apply(Threads);

void BM_Raw_IsAMaterialInNav(benchmark::State& ioState) {
  for (auto _ : ioState) {
    const VEKILqeObject_var object(static_cast<VEKBaseUnknown*>(&gSetting->component));
    const bool material = VEKIMatTypingServices::CheckIsMatGeneric(object) == S_OK ||
                          VEKIMatTypingServices::CheckIsMatVector(object) == S_OK ||
                          VEKIMatTypingServices::CheckIsDecalRef(object) == S_OK;
    benchmark::DoNotOptimize(material);
  }
  ioState.SetItemsProcessed(ioState.iterations());
}
BENCHMARK(BM_Raw_IsAMaterialInNav)->Apply(Threads);

// The ratio reporter's table, with the medians over the repetitions kept
// for the summary: CPU time per call and items per second of every run.
class ToolsReporter : public VEKRatioReporter {
 public:
  void ReportRuns(const std::vector<Run>& iRuns) override {
    VEKRatioReporter::ReportRuns(iRuns);
    for (const Run& run : iRuns) {
      if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "median") continue;
      const std::string name = run.run_name.str();
      _cpuTimes[name] = run.GetAdjustedCPUTime();
      const auto rate = run.counters.find("items_per_second");
      if (rate != run.counters.end()) _rates[name] = rate->second.value;
    }
  }

  // Each measured row over its raw baseline, single thread and 8 threads.
  void PrintRatios(std::ostream& oOut) const {
    oOut << "\nRatios to the raw baseline (median CPU time per call):\n";
    for (const Ratio& ratio : RawBaselineRatios()) {
      const auto measured = _cpuTimes.find(ratio.measured);
      const auto baseline = _cpuTimes.find(ratio.baseline);
      if (measured == _cpuTimes.end() || baseline == _cpuTimes.end() || baseline->second <= 0)
        continue;
      Print(oOut, ratio.label, measured->second / baseline->second);
    }
  }

  // For each row, the median items per second of 8 threads over that of 1.
  void PrintScaling(std::ostream& oOut) const {
    oOut << "\nThroughput of 8 threads against 1 (median items per second):\n";
    const std::string one = "/real_time/threads:1";
    for (const auto& entry : _rates) {
      const std::string& name = entry.first;
      if (name.size() < one.size() || name.compare(name.size() - one.size(), one.size(), one) != 0)
        continue;
      const std::string row = name.substr(0, name.size() - one.size());
      const auto eight = _rates.find(row + "/real_time/threads:8");
      if (eight == _rates.end() || entry.second <= 0) continue;
      Print(oOut, row, eight->second / entry.second);
    }
  }

 private:
  // Labels leave out the repetition count that every run name carries.
  static void Print(std::ostream& oOut, std::string iLabel, double iRatio) {
    const std::string repeats = "/repeats:" + std::to_string(kRepetitions);
    const std::size_t at = iLabel.find(repeats);
    if (at != std::string::npos) iLabel.erase(at, repeats.size());
    oOut << "  " << std::left << std::setw(40) << iLabel << std::right << std::fixed
         << std::setprecision(2) << iRatio << "x\n";
  }

  std::map<std::string, double> _cpuTimes;
  std::map<std::string, double> _rates;
};

}  // namespace

int main(int argc, char** argv) {
  Setting setting;
  gSetting = &setting;
  setting.components.Append(&setting.component);
  {
    const VEKSystemRegistration::ScopedComponentFactory bridge(kVEKMatNavigationBridge,
                                                               HandOut(&setting.bridge));
    // The library holds the visualisation manager until it unloads, after
    // main returns: it gets an object of its own, whose last reference it
    // drops then.
    BenchVisuManager* const visuManager = new BenchVisuManager;
    const VEKSystemRegistration::ScopedComponentFactory visuFactory(kVEKMatVisuManager,
                                                                    HandOut(visuManager));
    // An implementation becomes an extension of the object queried, holding
    // a reference on it: one shared object would be re-attached by every
    // thread at once, so each query gets its own, as the dictionary's do.
    const VEKSystemRegistration::ScopedImplementation knowledge(
        BenchComponent::ClassName(), IID_VEKILqeObject,
        []() -> VEKBaseUnknown* { return new BenchLqeObject; });
    // Fill the held manager before measuring, and hold the same one raw.
    setting.rawHeld = VEKMaterialProtectedTools::GetVisuManager();
    visuManager->Release();

    // The first row would otherwise also pay for the processor reaching its
    // working clock and the platform's tables reaching the cache.
    const auto warmUntil = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    while (std::chrono::steady_clock::now() < warmUntil)
      benchmark::DoNotOptimize(VEKMaterialTools::RemoveMaterials(setting.components, 3));

    // Repetitions of the rows are interleaved, so that the load of a shared
    // machine falls on measured rows and baselines alike; a flag given on
    // the command line still wins, as it comes later.
    std::vector<char*> arguments(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    arguments.insert(arguments.begin() + 1, interleave);
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) return 1;
    ToolsReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios(std::cout);
    reporter.PrintScaling(std::cout);
    benchmark::Shutdown();
  }
  gSetting = nullptr;
  return 0;
}
