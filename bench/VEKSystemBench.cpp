// The object model's everyday operations, each beside a raw C++ baseline
// doing the same kind of out-of-line call (bench/support/VEKRawBaselines):
// making and releasing a base object, making a component by name, querying
// an interface that an object has and one it lacks, and reaching an
// implementation of the interface dictionary through an object of a late
// type. The operations that touch process-wide state also run on eight
// threads at once, measured in real time: one thread's time per call over
// eight threads' is the throughput gained (8 at best). The summary after
// the run gives each figure as a ratio of medians.
#include <cstdio>
#include <iostream>
#include <vector>

#include <benchmark/benchmark.h>

#include <VEKSystem/VEKBaseUnknown.h>
#include <VEKSystem/VEKFillDictionary.h>
#include <VEKSystem/VEKIAlias.h>
#include <VEKSystem/VEKInstantiateComponent.h>
#include <VEKSystem/VEKMetaClass.h>
#include <VEKSystem/VEKObject.h>
#include <VEKSystem/VEKSystemRegistration.h>

#include "support/VEKRatioReporter.h"
#include "support/VEKRawBaselines.h"

constexpr const char* kBenchLateType = "VEKSystemBench_LateType";

// The implementation of VEKIAlias that components and the late type give.
// Outside the anonymous namespace: its class operations are not all used.
class VEKSystemBenchAlias : public VEKIAlias {
  VEK_DECLARE_CLASS_OPERATIONS(VEKSystemBenchAlias)
 public:
  VEKUnicodeString GetAliasText() const override { return VEKUnicodeString(); }
};

VEK_IMPLEMENT_CLASS(VEKSystemBenchAlias, VEKIAlias, VEKClassKindImplementation, VEK_NULL_LATE_TYPE,
                    "VEKSystemBench")

// The extension that gives objects of kBenchLateType their alias.
class VEKSystemBenchAliasExtension : public VEKIAlias {
  VEK_DECLARE_CLASS_OPERATIONS(VEKSystemBenchAliasExtension)
 public:
  VEKUnicodeString GetAliasText() const override { return VEKUnicodeString(); }
};

VEK_IMPLEMENT_CLASS(VEKSystemBenchAliasExtension, VEKIAlias, VEKClassKindDataExtension,
                    kBenchLateType, "VEKSystemBench")

namespace {

// An identifier no object implements.
const IID IID_VEKSystemBenchMissing = {0x56454BAA, 0x00FF, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 0xFF}};

VEKBaseUnknown* CreateAliasExtension() { return new VEKSystemBenchAliasExtension; }

IUnknown* CreateAliasForLateType(VEKBaseUnknown* iOwner, VEKBaseUnknown* iOuter) {
  return ToCreateBOA(iOwner, iOuter, VEKSystemBenchAliasExtension::MetaObject(), IID_VEKIAlias,
                     &CreateAliasExtension);
}

// Entered at load, as a plugin's implementations are.
const VEKFillDictionary gAliasForLateType(VEKSystemBenchAliasExtension::MetaObject(),
                                          VEKIAlias::MetaObject(), &CreateAliasForLateType, nullptr,
                                          1);

// Hides the object's class from the optimiser, so that every call through
// it stays a virtual call, as it is for a caller holding an interface.
template <class T>
T* Opaque(T* iObject) {
  benchmark::DoNotOptimize(iObject);
  return iObject;
}

// --- Base object new + Release ---------------------------------------------------

void BM_NewRelease(benchmark::State& ioState) {
  for (auto _ : ioState) {
    VEKBaseUnknown* object = Opaque(new VEKBaseUnknown);
    object->Release();
  }
}
BENCHMARK(BM_NewRelease)->Threads(1)->Threads(8)->UseRealTime();

void BM_Raw_NewRelease(benchmark::State& ioState) {
  for (auto _ : ioState) {
    VEKRawObject* object = Opaque(VEKRawNewObject());
    object->Release();
  }
}
BENCHMARK(BM_Raw_NewRelease)->Threads(1)->Threads(8)->UseRealTime();

// --- VEKInstantiateComponent + Release ---------------------------------------------

void BM_InstantiateRelease(benchmark::State& ioState) {
  for (auto _ : ioState) {
    void* made = nullptr;
    VEKInstantiateComponent(kVEKRawComponentName, IID_VEKIAlias, &made);
    static_cast<VEKBaseUnknown*>(Opaque(made))->Release();
  }
}
BENCHMARK(BM_InstantiateRelease)->Threads(1)->Threads(8)->UseRealTime();

void BM_Raw_InstantiateRelease(benchmark::State& ioState) {
  for (auto _ : ioState) {
    VEKRawObject* made = Opaque(VEKRawInstantiate(kVEKRawComponentName));
    made->Release();
  }
}
BENCHMARK(BM_Raw_InstantiateRelease)->Threads(1)->Threads(8)->UseRealTime();

// The name found in a map by a view, no key built per call, as the
// component table is searched.
void BM_Raw_InstantiateByViewRelease(benchmark::State& ioState) {
  for (auto _ : ioState) {
    VEKRawObject* made = Opaque(VEKRawInstantiateByView(kVEKRawComponentName));
    made->Release();
  }
}
BENCHMARK(BM_Raw_InstantiateByViewRelease)->Threads(1)->Threads(8)->UseRealTime();

// --- QueryInterface hit + Release, and miss ----------------------------------------

void BM_QueryHitRelease(benchmark::State& ioState) {
  VEKBaseUnknown* object = Opaque(new VEKSystemBenchAlias);
  for (auto _ : ioState) {
    void* found = nullptr;
    object->QueryInterface(IID_VEKIAlias, &found);
    static_cast<VEKBaseUnknown*>(Opaque(found))->Release();
  }
  object->Release();
}
BENCHMARK(BM_QueryHitRelease);

void BM_Raw_QueryHitRelease(benchmark::State& ioState) {
  VEKRawObject* object = Opaque(VEKRawNewObject());
  for (auto _ : ioState) {
    void* found = nullptr;
    object->QueryInterface(IID_VEKRawAlias, &found);
    static_cast<VEKRawObject*>(Opaque(found))->Release();
  }
  object->Release();
}
BENCHMARK(BM_Raw_QueryHitRelease);

void BM_QueryMiss(benchmark::State& ioState) {
  VEKBaseUnknown* object = Opaque(new VEKSystemBenchAlias);
  for (auto _ : ioState) {
    void* found = nullptr;
    benchmark::DoNotOptimize(object->QueryInterface(IID_VEKSystemBenchMissing, &found));
    benchmark::DoNotOptimize(found);
  }
  object->Release();
}
BENCHMARK(BM_QueryMiss);

void BM_Raw_QueryMiss(benchmark::State& ioState) {
  VEKRawObject* object = Opaque(VEKRawNewObject());
  for (auto _ : ioState) {
    void* found = nullptr;
    benchmark::DoNotOptimize(object->QueryInterface(IID_VEKSystemBenchMissing, &found));
    benchmark::DoNotOptimize(found);
  }
  object->Release();
}
BENCHMARK(BM_Raw_QueryMiss);

// --- new VEKObject of a late type + query reaching the dictionary -------------------

void BM_LateTypeQuery(benchmark::State& ioState) {
  for (auto _ : ioState) {
    VEKBaseUnknown* object = Opaque(new VEKObject(kBenchLateType, nullptr));
    void* found = nullptr;
    object->QueryInterface(IID_VEKIAlias, &found);
    static_cast<VEKBaseUnknown*>(Opaque(found))->Release();
    object->Release();
  }
}
BENCHMARK(BM_LateTypeQuery);

// The named object and the implementation made, the implementation reached
// through a dynamic_cast, both destroyed.
void BM_Raw_LateTypeQuery(benchmark::State& ioState) {
  for (auto _ : ioState) {
    VEKRawObject* object = Opaque(VEKRawNewObject());
    VEKRawObject* made = Opaque(VEKRawNewImplementation());
    benchmark::DoNotOptimize(dynamic_cast<VEKRawImplementation*>(made));
    made->Release();
    object->Release();
  }
}
BENCHMARK(BM_Raw_LateTypeQuery);

// --- Growth: queries of a late type among many registered ones -----------------------

// An identifier the dictionary holds for another late type only, so that its
// bit in the dictionary's filter is set and a query for it is looked up.
const IID IID_VEKSystemBenchElsewhere = {
    0x56454BAA, 0x00FE, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 0xFE}};

// Registers iCount late types with long names sharing a prefix, as a
// product's are, each implementing VEKIAlias, and one other late type
// implementing IID_VEKSystemBenchElsewhere; removes them when destroyed.
class GrowthTypes {
 public:
  explicit GrowthTypes(long iCount) {
    const auto make = []() -> VEKBaseUnknown* { return new VEKSystemBenchAlias; };
    char name[64];
    for (long i = 0; i < iCount; ++i) {
      std::snprintf(name, sizeof(name), "VEKSystemBench_GrowthLateType_Number_%06ld", i);
      _tokens.push_back(VEKSystemRegistration::RegisterImplementation(name, IID_VEKIAlias, make));
    }
    _tokens.push_back(VEKSystemRegistration::RegisterImplementation(
        "VEKSystemBench_ElsewhereLateType", IID_VEKSystemBenchElsewhere, make));
  }
  ~GrowthTypes() {
    for (const VEKSystemRegistration::Token token : _tokens)
      VEKSystemRegistration::UnregisterImplementation(token);
  }
  GrowthTypes(const GrowthTypes&) = delete;
  GrowthTypes& operator=(const GrowthTypes&) = delete;

 private:
  std::vector<VEKSystemRegistration::Token> _tokens;
};

// A query of an object of kBenchLateType for an identifier the dictionary
// holds only for another late type, with range(0) late types registered.
void BM_LateTypeMissGrowth(benchmark::State& ioState) {
  const GrowthTypes types(ioState.range(0));
  VEKBaseUnknown* object = Opaque(new VEKObject(kBenchLateType, nullptr));
  for (auto _ : ioState) {
    void* found = nullptr;
    benchmark::DoNotOptimize(object->QueryInterface(IID_VEKSystemBenchElsewhere, &found));
    benchmark::DoNotOptimize(found);
  }
  object->Release();
}
BENCHMARK(BM_LateTypeMissGrowth)->Arg(1)->Arg(10000);

// A query reaching kBenchLateType's implementation, and its release, with
// range(0) late types registered.
void BM_LateTypeHitGrowth(benchmark::State& ioState) {
  const GrowthTypes types(ioState.range(0));
  VEKBaseUnknown* object = Opaque(new VEKObject(kBenchLateType, nullptr));
  for (auto _ : ioState) {
    void* found = nullptr;
    object->QueryInterface(IID_VEKIAlias, &found);
    static_cast<VEKBaseUnknown*>(Opaque(found))->Release();
  }
  object->Release();
}
BENCHMARK(BM_LateTypeHitGrowth)->Arg(1)->Arg(10000);

}  // namespace

int main(int argc, char** argv) {
  // Three names, so that the component table is not a table of one.
  const VEKSystemRegistration::ScopedComponentFactory other(
      "VEKBenchOther", []() -> VEKBaseUnknown* { return new VEKSystemBenchAlias; });
  const VEKSystemRegistration::ScopedComponentFactory component(
      kVEKRawComponentName, []() -> VEKBaseUnknown* { return new VEKSystemBenchAlias; });
  const VEKSystemRegistration::ScopedComponentFactory third(
      "VEKBenchThird", []() -> VEKBaseUnknown* { return new VEKSystemBenchAlias; });
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  VEKRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const std::string one = "/real_time/threads:1";
  const std::string eight = "/real_time/threads:8";
  reporter.PrintSummary(
      std::cout, "Ratios of medians (time per call; throughput: 1 thread's over 8 threads'):",
      {
          {"object new+Release / new+delete, 1 thread", "BM_NewRelease" + one,
           "BM_Raw_NewRelease" + one},
          {"object new+Release, throughput 8 threads / 1", "BM_NewRelease" + one,
           "BM_NewRelease" + eight},
          {"raw new+delete, throughput 8 threads / 1", "BM_Raw_NewRelease" + one,
           "BM_Raw_NewRelease" + eight},
          {"InstantiateComponent+Release / map find+new, 1 thread", "BM_InstantiateRelease" + one,
           "BM_Raw_InstantiateRelease" + one},
          {"InstantiateComponent+Release, throughput 8 threads / 1", "BM_InstantiateRelease" + one,
           "BM_InstantiateRelease" + eight},
          {"raw map find+new, throughput 8 threads / 1", "BM_Raw_InstantiateRelease" + one,
           "BM_Raw_InstantiateRelease" + eight},
          {"InstantiateComponent+Release / map find by view+new", "BM_InstantiateRelease" + one,
           "BM_Raw_InstantiateByViewRelease" + one},
          {"QueryInterface hit+Release / hand-written", "BM_QueryHitRelease",
           "BM_Raw_QueryHitRelease"},
          {"QueryInterface miss / hand-written", "BM_QueryMiss", "BM_Raw_QueryMiss"},
          {"late-type object+query+releases / new+dynamic_cast", "BM_LateTypeQuery",
           "BM_Raw_LateTypeQuery"},
      },
      56);
  reporter.PrintSummary(
      std::cout, "Growth, ratios of medians (10,000 late types registered / 1):",
      {
          {"late-type query miss, 10,000 late types / 1", "BM_LateTypeMissGrowth/10000",
           "BM_LateTypeMissGrowth/1"},
          {"late-type query hit+Release, 10,000 late types / 1", "BM_LateTypeHitGrowth/10000",
           "BM_LateTypeHitGrowth/1"},
      },
      56);
  benchmark::Shutdown();
  return 0;
}
