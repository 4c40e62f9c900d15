// VEKMatEnvVariableMgr::Get and IsDefined of a registered name beside
// std::getenv of the same name copied into a std::string (the same work
// without the manager), and Get, IsDefined and Set of a name further and
// further down the list as the number of registered names grows. The
// summary after the run gives each figure as a ratio, so that it reads the
// same on a noisy machine.
#include <cstdlib>
#include <iostream>
#include <string>

#include <benchmark/benchmark.h>

#include <VEKMatInterfaces/VEKMatEnvVariableMgr.h>

#include "support/VEKRatioReporter.h"

namespace {

constexpr const char* kName = "VEK_BENCH_VARIABLE";

// Registers filler names until the manager holds at least iCount names. The
// manager never forgets a name, so the counts must be asked in rising order.
void RegisterUpTo(int iCount) {
  for (int i = VEKMatEnvVariableMgr::GetListOfEnvVar().Size(); i < iCount; ++i)
    VEKMatEnvVariableMgr::Get(("VEK_BENCH_FILLER_" + std::to_string(i)).c_str());
}

void BM_StdGetenv(benchmark::State& ioState) {
  for (auto _ : ioState) {
    const char* const value = std::getenv(kName);
    std::string copy(value != nullptr ? value : "");
    benchmark::DoNotOptimize(copy);
  }
}
BENCHMARK(BM_StdGetenv);

// kName stands behind the framework's 28 names, as it would in a session.
void BM_Get(benchmark::State& ioState) {
  const VEKUnicodeString name(kName);
  for (auto _ : ioState) {
    VEKUnicodeString value = VEKMatEnvVariableMgr::Get(name);
    benchmark::DoNotOptimize(value);
  }
}
BENCHMARK(BM_Get);

void BM_IsDefined(benchmark::State& ioState) {
  const VEKUnicodeString name(kName);
  for (auto _ : ioState) benchmark::DoNotOptimize(VEKMatEnvVariableMgr::IsDefined(name));
}
BENCHMARK(BM_IsDefined);

// The name registered iCount-th: "VEK_BENCH_LAST_OF_<iCount>", behind
// filler names. Registered by the first benchmark that asks for it; the
// counter "position" shows where it stands (iCount unless a filter skipped
// the benchmarks of smaller counts).
VEKUnicodeString NameAt(benchmark::State& ioState) {
  const int count = static_cast<int>(ioState.range(0));
  const VEKUnicodeString name(("VEK_BENCH_LAST_OF_" + std::to_string(count)).c_str());
  if (VEKMatEnvVariableMgr::GetListOfEnvVar().Locate(name) == 0) {
    RegisterUpTo(count - 1);
    VEKMatEnvVariableMgr::Get(name);
  }
  ioState.counters["position"] =
      static_cast<double>(VEKMatEnvVariableMgr::GetListOfEnvVar().Locate(name));
  return name;
}

// Get of the name registered last: a list scan walks the whole list. The
// name is not set, so the empty copy allocates nothing and the figure is the
// lock and the lookup.
void BM_GetLastOf(benchmark::State& ioState) {
  const VEKUnicodeString name = NameAt(ioState);
  for (auto _ : ioState) {
    VEKUnicodeString value = VEKMatEnvVariableMgr::Get(name);
    benchmark::DoNotOptimize(value);
  }
}
BENCHMARK(BM_GetLastOf)->Arg(30)->Arg(300)->Arg(3000);

void BM_IsDefinedAt(benchmark::State& ioState) {
  const VEKUnicodeString name = NameAt(ioState);
  for (auto _ : ioState) benchmark::DoNotOptimize(VEKMatEnvVariableMgr::IsDefined(name));
}
BENCHMARK(BM_IsDefinedAt)->Arg(30)->Arg(3000);

// Set of a short session value, which the list stores without allocating.
void BM_SetAt(benchmark::State& ioState) {
  const VEKUnicodeString name = NameAt(ioState);
  const VEKUnicodeString value("set");
  for (auto _ : ioState) benchmark::DoNotOptimize(VEKMatEnvVariableMgr::Set(name, value));
}
BENCHMARK(BM_SetAt)->Arg(30)->Arg(3000);

}  // namespace

int main(int argc, char** argv) {
  setenv(kName, "a value of ordinary length", 1);
  VEKMatEnvVariableMgr::Initialize();
  VEKMatEnvVariableMgr::Get(kName);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  VEKRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintSummary(
      std::cout, "Ratios of medians (CPU time per call):",
      {
          {"Get / getenv+copy", "BM_Get", "BM_StdGetenv"},
          {"IsDefined / getenv+copy", "BM_IsDefined", "BM_StdGetenv"},
          {"Get, last of 300 / last of 30", "BM_GetLastOf/300", "BM_GetLastOf/30"},
          {"Get, last of 3000 / last of 30", "BM_GetLastOf/3000", "BM_GetLastOf/30"},
          {"Get, last of 3000 / last of 300", "BM_GetLastOf/3000", "BM_GetLastOf/300"},
          {"IsDefined, 3000th name / 30th", "BM_IsDefinedAt/3000", "BM_IsDefinedAt/30"},
          {"Set, 3000th name / 30th", "BM_SetAt/3000", "BM_SetAt/30"},
      },
      34);
  benchmark::Shutdown();
  return 0;
}
