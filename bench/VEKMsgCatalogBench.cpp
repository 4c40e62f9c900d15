// VEKMsgCatalog::BuildMessage of a catalog already read, for a key it holds
// and for one it lacks, beside an unordered_map<string, string> find and
// copy of the same text (bench/support/VEKRawBaselines). The catalog is a
// file written for the run into a directory of its own, which the search
// path names alone; the summary after the run gives the figures as ratios
// of medians.
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include <benchmark/benchmark.h>

#include <VEKSystem/VEKMsgCatalog.h>

#include "support/VEKRatioReporter.h"
#include "support/VEKRawBaselines.h"

namespace {

constexpr const char* kCatalog = "VEKBenchCatalog";
constexpr const char* kMissingKey = "BenchKey.Missing";

// The catalog file in a new temporary directory, removed again at the end.
class CatalogDirectory {
 public:
  CatalogDirectory() {
    char pattern[] = "/tmp/VEKMsgCatalogBench.XXXXXX";
    if (mkdtemp(pattern) == nullptr) return;
    _directory = pattern;
    std::ofstream file(File());
    file << "BenchKey.Other = \"Another text of the benchmark catalog.\";\n"
         << kVEKRawMessageKey << " = \"" << kVEKRawMessageText << "\";\n"
         << "BenchKey.Third = \"A third text.\";\n";
  }
  ~CatalogDirectory() {
    if (_directory.empty()) return;
    std::remove(File().c_str());
    rmdir(_directory.c_str());
  }
  CatalogDirectory(const CatalogDirectory&) = delete;
  CatalogDirectory& operator=(const CatalogDirectory&) = delete;

  bool Made() const { return !_directory.empty(); }
  const std::string& Path() const { return _directory; }

 private:
  std::string File() const { return _directory + "/" + kCatalog + ".nls"; }
  std::string _directory;
};

// Argument 0: the key the catalog holds; 1: a key it lacks (the key itself
// is the answer).
const char* KeyOf(int64_t iWhich) { return iWhich == 0 ? kVEKRawMessageKey : kMissingKey; }

void BM_BuildMessage(benchmark::State& ioState) {
  const VEKString catalog(kCatalog);
  const VEKString key(KeyOf(ioState.range(0)));
  const VEKUnicodeString noDefault;
  for (auto _ : ioState) {
    VEKUnicodeString text =
        VEKMsgCatalog::BuildMessage(catalog, key, nullptr, 0, noDefault, nullptr);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_BuildMessage)->Arg(0)->Arg(1);
// The catalog cache is process-wide: eight threads reading it at once.
BENCHMARK(BM_BuildMessage)->Arg(0)->Threads(1)->Threads(8)->UseRealTime();

void BM_Raw_BuildMessage(benchmark::State& ioState) {
  const std::string key(KeyOf(ioState.range(0)));
  for (auto _ : ioState) {
    std::string text = VEKRawMessage(key);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_Raw_BuildMessage)->Arg(0)->Arg(1);
BENCHMARK(BM_Raw_BuildMessage)->Arg(0)->Threads(1)->Threads(8)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  const CatalogDirectory directory;
  if (!directory.Made()) {
    std::cerr << "VEKMsgCatalogBench: no temporary directory for the catalog\n";
    return 1;
  }
  setenv("VEK_MSGCATALOG_PATH", directory.Path().c_str(), 1);
  // Read the catalog once, and check that the run measures a found text.
  const VEKUnicodeString loaded = VEKMsgCatalog::BuildMessage(
      VEKString(kCatalog), VEKString(kVEKRawMessageKey), nullptr, 0, VEKUnicodeString(), nullptr);
  if (loaded.Text() != kVEKRawMessageText) {
    std::cerr << "VEKMsgCatalogBench: the catalog in " << directory.Path() << " was not read\n";
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  VEKRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintSummary(std::cout, "Ratios of medians (time per call):",
                        {
                            {"BuildMessage, key present / map find+copy", "BM_BuildMessage/0",
                             "BM_Raw_BuildMessage/0"},
                            {"BuildMessage, key missing / map find+copy", "BM_BuildMessage/1",
                             "BM_Raw_BuildMessage/1"},
                            {"BuildMessage, throughput 8 threads / 1",
                             "BM_BuildMessage/0/real_time/threads:1",
                             "BM_BuildMessage/0/real_time/threads:8"},
                            {"map find+copy, throughput 8 threads / 1",
                             "BM_Raw_BuildMessage/0/real_time/threads:1",
                             "BM_Raw_BuildMessage/0/real_time/threads:8"},
                        },
                        44);
  benchmark::Shutdown();
  return 0;
}
