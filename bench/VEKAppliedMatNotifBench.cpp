// The notifications' SetSupport + GetSupport, their MetaObject() after the
// first call and the bag NLS info's GetInfo after the first call, each
// beside a raw C++ baseline doing the same kind of work out of line: a
// std::weak_ptr made and locked with a dynamic_cast for the query, and a
// function-local static for the two cached answers. SetSupport + GetSupport
// is also set beside the same work done by hand on the platform's weak
// reference. Every row has an 8-thread twin: the threads share the support
// object, the meta-class cache and the instance.
#include <iostream>
#include <memory>

#include <benchmark/benchmark.h>

#include <VEKMatInterfaces/VEKAppMatAddNotif.h>
#include <VEKMatInterfaces/VEKMatBagNLSInfo.h>
#include <VEKSystem/VEKSysWeakRef.h>

#include "support/VEKRatioReporter.h"

namespace {

class BenchSupport : public VEKIMatNewMaterialSupport {
 public:
  HRESULT GetSupportedObject(VEKBaseUnknown*& oObject) override {
    oObject = nullptr;
    return E_NOTIMPL;
  }
};

// The support every thread's notification points at.
VEKIMatNewMaterialSupport* SharedSupport() {
  static VEKIMatNewMaterialSupport* const support = new BenchSupport;
  return support;
}

void BM_SetGetSupport(benchmark::State& ioState) {
  VEKAppMatAddNotif notif;
  VEKIMatNewMaterialSupport* const support = SharedSupport();
  for (auto _ : ioState) {
    notif.SetSupport(support);
    VEKIMatNewMaterialSupport* found = nullptr;
    notif.GetSupport(found);
    benchmark::DoNotOptimize(found);
    found->Release();
  }
}
BENCHMARK(BM_SetGetSupport);
BENCHMARK(BM_SetGetSupport)->Threads(8);

// The same steps on the platform without the notification: make a weak
// reference of the implementing object, release the one held, resolve it,
// query it.
struct HandHolder {
  VEKSysWeakRef* held = nullptr;
  ~HandHolder() {
    if (held != nullptr) held->Release();
  }
};

__attribute__((noinline)) void HandSet(HandHolder& ioHolder, VEKIMatNewMaterialSupport* iSupport) {
  VEKSysWeakRef* made = iSupport->GetImpl(0)->GetComponentWeakRef();
  if (ioHolder.held != nullptr) ioHolder.held->Release();
  ioHolder.held = made;
}

__attribute__((noinline)) VEKBaseUnknown* HandGet(HandHolder& iHolder) {
  VEKBaseUnknown* component = iHolder.held->GetComponent();
  void* found = nullptr;
  component->QueryInterface(IID_VEKIMatNewMaterialSupport, &found);
  component->Release();
  return static_cast<VEKBaseUnknown*>(found);
}

void BM_ByHand_SetGetSupport(benchmark::State& ioState) {
  HandHolder holder;
  VEKIMatNewMaterialSupport* const support = SharedSupport();
  for (auto _ : ioState) {
    HandSet(holder, support);
    VEKBaseUnknown* found = HandGet(holder);
    benchmark::DoNotOptimize(found);
    found->Release();
  }
}
BENCHMARK(BM_ByHand_SetGetSupport);
BENCHMARK(BM_ByHand_SetGetSupport)->Threads(8);

// Raw C++: a polymorphic object held by std::shared_ptr, a std::weak_ptr
// made of it and locked, the query a dynamic_cast.
struct RawObject {
  virtual ~RawObject() = default;
};
struct RawSupport : RawObject {};

const std::shared_ptr<RawObject>& RawSharedSupport() {
  static const std::shared_ptr<RawObject> support = std::make_shared<RawSupport>();
  return support;
}

__attribute__((noinline)) void RawSet(std::weak_ptr<RawObject>& ioHeld,
                                      const std::shared_ptr<RawObject>& iSupport) {
  ioHeld = iSupport;
}

__attribute__((noinline)) std::shared_ptr<RawSupport> RawGet(
    const std::weak_ptr<RawObject>& iHeld) {
  return std::dynamic_pointer_cast<RawSupport>(iHeld.lock());
}

void BM_Raw_SetGetSupport(benchmark::State& ioState) {
  std::weak_ptr<RawObject> held;
  const std::shared_ptr<RawObject>& support = RawSharedSupport();
  for (auto _ : ioState) {
    RawSet(held, support);
    std::shared_ptr<RawSupport> found = RawGet(held);
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_Raw_SetGetSupport);
BENCHMARK(BM_Raw_SetGetSupport)->Threads(8);

void BM_MetaObject(benchmark::State& ioState) {
  VEKAppMatAddNotif::MetaObject();
  for (auto _ : ioState) benchmark::DoNotOptimize(VEKAppMatAddNotif::MetaObject());
}
BENCHMARK(BM_MetaObject);
BENCHMARK(BM_MetaObject)->Threads(8);

struct RawMeta {
  const char* name;
};

__attribute__((noinline)) const RawMeta* RawMetaObject() {
  static const RawMeta* const meta = new RawMeta{"RawMeta"};
  return meta;
}

void BM_Raw_MetaObject(benchmark::State& ioState) {
  RawMetaObject();
  for (auto _ : ioState) benchmark::DoNotOptimize(RawMetaObject());
}
BENCHMARK(BM_Raw_MetaObject);
BENCHMARK(BM_Raw_MetaObject)->Threads(8);

void BM_GetInfo(benchmark::State& ioState) {
  VEKMatBagNLSInfo::GetInfo();
  for (auto _ : ioState) benchmark::DoNotOptimize(&VEKMatBagNLSInfo::GetInfo());
}
BENCHMARK(BM_GetInfo);
BENCHMARK(BM_GetInfo)->Threads(8);

__attribute__((noinline)) RawObject& RawGetInfo() {
  static RawObject* const instance = new RawSupport;
  return *instance;
}

void BM_Raw_GetInfo(benchmark::State& ioState) {
  RawGetInfo();
  for (auto _ : ioState) benchmark::DoNotOptimize(&RawGetInfo());
}
BENCHMARK(BM_Raw_GetInfo);
BENCHMARK(BM_Raw_GetInfo)->Threads(8);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  VEKRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintSummary(std::cout, "Ratios to the raw baseline (CPU time per call):",
                        reporter.RawBaselineRatios(), 34);
  reporter.PrintSummary(
      std::cout, "Other ratios (CPU time per call):",
      {
          {"SetGetSupport / by hand", "BM_SetGetSupport", "BM_ByHand_SetGetSupport"},
          {"SetGetSupport / by hand, 8 thr.", "BM_SetGetSupport/threads:8",
           "BM_ByHand_SetGetSupport/threads:8"},
          {"SetGetSupport, 8 threads / 1", "BM_SetGetSupport/threads:8", "BM_SetGetSupport"},
          {"MetaObject, 8 threads / 1", "BM_MetaObject/threads:8", "BM_MetaObject"},
          {"GetInfo, 8 threads / 1", "BM_GetInfo/threads:8", "BM_GetInfo"},
      },
      34);
  benchmark::Shutdown();
  return 0;
}
