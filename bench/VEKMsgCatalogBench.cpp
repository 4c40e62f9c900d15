// VEKMsgCatalog::BuildMessage of a catalog already read, for a key it holds
// and for one it lacks, beside an unordered_map<string, string> find and
// copy of the same text (bench/support/VEKRawBaselines), once with a text
// longer than a short string's inline room and once with one that fits it.
// Then how the lookup grows: with 1, 10 and 100 directories on the search
// path (the catalog in the last), with 10 and 100,000 keys in the catalog,
// and over 500, 5,000 and 50,000 names of catalogs that do not exist. The
// catalogs are files written for the run into a temporary directory of their
// own; the summary after the run gives the figures as ratios of medians.
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include <VEKSystem/VEKMsgCatalog.h>

#include "support/VEKRatioReporter.h"
#include "support/VEKRawBaselines.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kCatalog = "VEKBenchCatalog";
constexpr const char* kMissingKey = "BenchKey.Missing";   // past the inline room
constexpr const char* kShortMissingKey = "Bench.Absent";  // within it

// The catalogs of the run in a new temporary directory, removed at the end:
// main/ holds the catalog of the lookups, dirN/ the directories of the
// search paths with N entries, keysN/ a catalog of N keys.
class BenchDirectory {
 public:
  BenchDirectory() {
    char pattern[] = "/tmp/VEKMsgCatalogBench.XXXXXX";
    if (mkdtemp(pattern) == nullptr) return;
    _root = pattern;
    WriteCatalog(Main(), 0);
    for (const int keys : {10, 100000}) WriteCatalog(Keys(keys), keys);
    for (int i = 0; i < 100; ++i) fs::create_directories(_root / ("dir" + std::to_string(i)));
    WriteCatalog(_root / "dir99", 0);
  }
  ~BenchDirectory() {
    std::error_code ignored;
    if (!_root.empty()) fs::remove_all(_root, ignored);
  }
  BenchDirectory(const BenchDirectory&) = delete;
  BenchDirectory& operator=(const BenchDirectory&) = delete;

  bool Made() const { return !_root.empty(); }
  fs::path Main() const { return _root / "main"; }
  fs::path Keys(int iKeys) const { return _root / ("keys" + std::to_string(iKeys)); }
  // iCount directories, the last holding the catalog.
  std::string SearchPath(int iCount) const {
    std::string path;
    for (int i = 100 - iCount; i < 100; ++i)
      path += (path.empty() ? "" : ":") + (_root / ("dir" + std::to_string(i))).string();
    return path;
  }

 private:
  // The catalog with the two keys of the baseline among iFiller others.
  static void WriteCatalog(const fs::path& iDirectory, int iFiller) {
    fs::create_directories(iDirectory);
    std::ofstream file(iDirectory / (std::string(kCatalog) + ".nls"));
    file << "BenchKey.Other = \"Another text of the benchmark catalog.\";\n"
         << kVEKRawMessageKey << " = \"" << kVEKRawMessageText << "\";\n"
         << kVEKRawShortMessageKey << " = \"" << kVEKRawShortMessageText << "\";\n";
    for (int i = 0; i < iFiller; ++i)
      file << "BenchKey.Filler" << i << " = \"Filler text number " << i << "\";\n";
  }
  fs::path _root;
};

const BenchDirectory* gDirectory = nullptr;

void UsePath(const std::string& iPath) { setenv("VEK_MSGCATALOG_PATH", iPath.c_str(), 1); }

// Argument 0: the key the catalog holds; 1: a key it lacks (the key itself
// is the answer); 2 and 3 the same with texts that fit the inline room.
const char* KeyOf(int64_t iWhich) {
  const char* const keys[] = {kVEKRawMessageKey, kMissingKey, kVEKRawShortMessageKey,
                              kShortMissingKey};
  return keys[iWhich];
}

VEKUnicodeString Build(const VEKString& iCatalog, const VEKString& iKey) {
  return VEKMsgCatalog::BuildMessage(iCatalog, iKey, nullptr, 0, VEKUnicodeString(), nullptr);
}

void BM_BuildMessage(benchmark::State& ioState) {
  const VEKString catalog(kCatalog);
  const VEKString key(KeyOf(ioState.range(0)));
  for (auto _ : ioState) {
    VEKUnicodeString text = Build(catalog, key);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_BuildMessage)->DenseRange(0, 3);
// The catalog cache is process-wide: eight threads reading it at once.
BENCHMARK(BM_BuildMessage)->Arg(0)->Threads(1)->Threads(8)->UseRealTime();

void BM_Raw_BuildMessage(benchmark::State& ioState) {
  const std::string key(KeyOf(ioState.range(0)));
  for (auto _ : ioState) {
    std::string text = VEKRawMessage(key);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_Raw_BuildMessage)->DenseRange(0, 3);
BENCHMARK(BM_Raw_BuildMessage)->Arg(0)->Threads(1)->Threads(8)->UseRealTime();

// Times a found text with iPath as the search path, then puts the main
// catalog directory back.
void TimeFoundText(benchmark::State& ioState, const std::string& iPath) {
  UsePath(iPath);
  const VEKString catalog(kCatalog);
  const VEKString key(kVEKRawMessageKey);
  if (Build(catalog, key).Text() != kVEKRawMessageText) ioState.SkipWithError("not found");
  for (auto _ : ioState) {
    VEKUnicodeString text = Build(catalog, key);
    benchmark::DoNotOptimize(text);
  }
  UsePath(gDirectory->Main().string());
}

// A found text with the catalog in the last of range(0) directories.
void BM_BuildMessageDirectories(benchmark::State& ioState) {
  TimeFoundText(ioState, gDirectory->SearchPath(static_cast<int>(ioState.range(0))));
}
BENCHMARK(BM_BuildMessageDirectories)->Arg(1)->Arg(10)->Arg(100);

// A found text of a catalog of range(0) more keys.
void BM_BuildMessageKeys(benchmark::State& ioState) {
  TimeFoundText(ioState, gDirectory->Keys(static_cast<int>(ioState.range(0))).string());
}
BENCHMARK(BM_BuildMessageKeys)->Arg(10)->Arg(100000);

// Lookups that cycle over range(0) names of catalogs that exist nowhere.
void BM_BuildMessageMissingNames(benchmark::State& ioState) {
  std::vector<VEKString> names;
  for (int64_t i = 0; i < ioState.range(0); ++i)
    names.emplace_back("VEKBenchMissing." + std::to_string(i));
  const VEKString key(kShortMissingKey);
  for (const VEKString& name : names) Build(name, key);
  std::size_t next = 0;
  for (auto _ : ioState) {
    VEKUnicodeString text = Build(names[next], key);
    benchmark::DoNotOptimize(text);
    if (++next == names.size()) next = 0;
  }
}
BENCHMARK(BM_BuildMessageMissingNames)->Arg(500)->Arg(5000)->Arg(50000);

}  // namespace

int main(int argc, char** argv) {
  const BenchDirectory directory;
  if (!directory.Made()) {
    std::cerr << "VEKMsgCatalogBench: no temporary directory for the catalogs\n";
    return 1;
  }
  gDirectory = &directory;
  UsePath(directory.Main().string());
  // Read the catalog once, and check that the run measures a found text.
  const VEKUnicodeString loaded = Build(VEKString(kCatalog), VEKString(kVEKRawMessageKey));
  if (loaded.Text() != kVEKRawMessageText) {
    std::cerr << "VEKMsgCatalogBench: the catalog in " << directory.Main() << " was not read\n";
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  VEKRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintSummary(
      std::cout, "Ratios of medians (time per call):",
      {
          {"BuildMessage, key present / map find+copy", "BM_BuildMessage/0",
           "BM_Raw_BuildMessage/0"},
          {"BuildMessage, key missing / map find+copy", "BM_BuildMessage/1",
           "BM_Raw_BuildMessage/1"},
          {"  the same, short text: present", "BM_BuildMessage/2", "BM_Raw_BuildMessage/2"},
          {"  the same, short text: missing", "BM_BuildMessage/3", "BM_Raw_BuildMessage/3"},
          {"BuildMessage, throughput 8 threads / 1", "BM_BuildMessage/0/real_time/threads:1",
           "BM_BuildMessage/0/real_time/threads:8"},
          {"map find+copy, throughput 8 threads / 1", "BM_Raw_BuildMessage/0/real_time/threads:1",
           "BM_Raw_BuildMessage/0/real_time/threads:8"},
          {"BuildMessage, 100 directories / 1", "BM_BuildMessageDirectories/100",
           "BM_BuildMessageDirectories/1"},
          {"BuildMessage, 10 directories / 1", "BM_BuildMessageDirectories/10",
           "BM_BuildMessageDirectories/1"},
          {"BuildMessage, 100,000 keys / 10", "BM_BuildMessageKeys/100000",
           "BM_BuildMessageKeys/10"},
          {"missing catalog, 5,000 names / 500", "BM_BuildMessageMissingNames/5000",
           "BM_BuildMessageMissingNames/500"},
          {"missing catalog, 50,000 names / 500", "BM_BuildMessageMissingNames/50000",
           "BM_BuildMessageMissingNames/500"},
      },
      44);
  benchmark::Shutdown();
  return 0;
}
