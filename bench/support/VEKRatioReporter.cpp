#include "support/VEKRatioReporter.h"

#include <unistd.h>

#include <algorithm>
#include <iomanip>

namespace {

constexpr const char* kPrefix = "BM_";
constexpr const char* kRawPrefix = "BM_Raw_";

bool StartsWith(const std::string& iText, const std::string& iPrefix) {
  return iText.compare(0, iPrefix.size(), iPrefix) == 0;
}

// A run measured in real time is judged by it: its CPU time would count
// only the main thread's, or every thread's summed.
double TimeOf(const benchmark::BenchmarkReporter::Run& iRun) {
  return iRun.run_name.time_type == "real_time" ? iRun.GetAdjustedRealTime()
                                                : iRun.GetAdjustedCPUTime();
}

double MedianOf(std::vector<double> iValues) {
  std::sort(iValues.begin(), iValues.end());
  const std::size_t middle = iValues.size() / 2;
  if (iValues.size() % 2 == 1) return iValues[middle];
  return (iValues[middle - 1] + iValues[middle]) / 2;
}

}  // namespace

VEKRatioReporter::VEKRatioReporter()
    : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

void VEKRatioReporter::ReportRuns(const std::vector<Run>& iRuns) {
  ConsoleReporter::ReportRuns(iRuns);
  for (const Run& run : iRuns) {
    if (run.error_occurred) continue;
    Times& times = _times[run.run_name.str()];
    if (run.run_type == Run::RT_Iteration) {
      times.repetitions.push_back(TimeOf(run));
    } else if (run.aggregate_name == "median") {
      times.median = TimeOf(run);
      times.medianOf = static_cast<int>(run.iterations);
    }
  }
}

double VEKRatioReporter::MedianTime(const std::string& iName, int* oRepetitions) const {
  const auto found = _times.find(iName);
  double median = -1;
  int count = 0;
  if (found != _times.end()) {
    const Times& times = found->second;
    // The runner's own median covers every repetition, also those it did
    // not report one by one.
    if (times.medianOf > 0) {
      median = times.median;
      count = times.medianOf;
    } else if (!times.repetitions.empty()) {
      median = MedianOf(times.repetitions);
      count = static_cast<int>(times.repetitions.size());
    }
  }
  if (oRepetitions != nullptr) *oRepetitions = count;
  return median;
}

std::vector<VEKRatioReporter::Ratio> VEKRatioReporter::RawBaselineRatios() const {
  const std::string prefix = kPrefix;
  std::vector<Ratio> ratios;
  for (const auto& entry : _times) {
    const std::string& name = entry.first;
    if (!StartsWith(name, prefix) || StartsWith(name, kRawPrefix)) continue;
    const std::string operation = name.substr(prefix.size());
    const std::string baseline = kRawPrefix + operation;
    if (_times.count(baseline) != 0) ratios.push_back({operation, name, baseline});
  }
  return ratios;
}

void VEKRatioReporter::PrintSummary(std::ostream& oOut, const std::string& iTitle,
                                    const std::vector<Ratio>& iRatios, int iLabelWidth) const {
  oOut << '\n' << iTitle << '\n';
  for (const Ratio& ratio : iRatios) {
    int measuredCount = 0;
    int baselineCount = 0;
    const double measured = MedianTime(ratio.measured, &measuredCount);
    const double baseline = MedianTime(ratio.baseline, &baselineCount);
    if (measured < 0 || baseline <= 0) continue;
    oOut << "  " << std::left << std::setw(iLabelWidth) << ratio.label << std::right << std::fixed
         << std::setprecision(2) << std::setw(8) << measured / baseline << "x  (median of "
         << std::min(measuredCount, baselineCount) << ")\n";
  }
  oOut.flush();
}
