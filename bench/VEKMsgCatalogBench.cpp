// VEKMsgCatalog::BuildMessage on a catalog already read, beside a raw C++
// baseline doing the same kind of lookup: a std::map of std::string texts
// behind a shared lock, the text copied out. The catalog cache is
// process-wide, so each row also runs on eight threads. The summary after
// the run gives each figure as a ratio.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <shared_mutex>
#include <string>

#include <benchmark/benchmark.h>

#include <VEKSystem/VEKMsgCatalog.h>

#include "support/VEKRatioReporter.h"

namespace {

namespace fs = std::filesystem;

constexpr int kKeys = 64;

std::string KeyOf(int iIndex) { return "Key" + std::to_string(iIndex); }
std::string TextOf(int iIndex) { return "The display text of entry " + std::to_string(iIndex); }

// A catalog of kKeys entries in a temporary directory, alone on
// VEK_MSGCATALOG_PATH while the benchmarks run.
class Setting {
 public:
  Setting() {
    std::string pattern = (fs::temp_directory_path() / "VEKMsgCatalogBench.XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    _directory = pattern;
    std::ofstream file(_directory / "Bench.nls");
    for (int i = 0; i < kKeys; ++i) file << KeyOf(i) << " = \"" << TextOf(i) << "\";\n";
    setenv("VEK_MSGCATALOG_PATH", _directory.c_str(), 1);
  }
  ~Setting() {
    std::error_code ignored;
    fs::remove_all(_directory, ignored);
  }

 private:
  fs::path _directory;
};

const VEKString kCatalog("Bench");
const VEKString kKey(KeyOf(kKeys / 2));

void BM_BuildMessage(benchmark::State& ioState) {
  const VEKUnicodeString noDefault;
  for (auto _ : ioState)
    benchmark::DoNotOptimize(
        VEKMsgCatalog::BuildMessage(kCatalog, kKey, nullptr, 0, noDefault, nullptr));
}
BENCHMARK(BM_BuildMessage)->Threads(1)->Threads(8);

// The baseline: one process-wide table of texts, read under a shared lock.
struct RawCatalogs {
  RawCatalogs() {
    for (int i = 0; i < kKeys; ++i) texts.emplace(KeyOf(i), TextOf(i));
  }
  std::shared_mutex mutex;
  std::map<std::string, std::string, std::less<>> texts;
};

RawCatalogs& Raw() {
  static RawCatalogs raw;
  return raw;
}

void BM_Raw_BuildMessage(benchmark::State& ioState) {
  RawCatalogs& raw = Raw();
  const std::string& key = kKey.Text();
  for (auto _ : ioState) {
    std::shared_lock<std::shared_mutex> lock(raw.mutex);
    const auto found = raw.texts.find(key);
    std::string text = found != raw.texts.end() ? found->second : key;
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_Raw_BuildMessage)->Threads(1)->Threads(8);

}  // namespace

int main(int argc, char** argv) {
  const Setting setting;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  VEKRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintSummary(std::cout, "Ratios to the raw baseline (CPU time per call):",
                        reporter.RawBaselineRatios(), 28);
  benchmark::Shutdown();
  return 0;
}
