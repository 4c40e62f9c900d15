#include "support/VEKRatioReporter.h"

#include <unistd.h>

#include <iomanip>

namespace {

constexpr const char* kPrefix = "BM_";
constexpr const char* kRawPrefix = "BM_Raw_";

bool StartsWith(const std::string& iText, const std::string& iPrefix) {
  return iText.compare(0, iPrefix.size(), iPrefix) == 0;
}

}  // namespace

VEKRatioReporter::VEKRatioReporter()
    : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

void VEKRatioReporter::ReportRuns(const std::vector<Run>& iRuns) {
  ConsoleReporter::ReportRuns(iRuns);
  for (const Run& run : iRuns) {
    if (run.run_type == Run::RT_Iteration)
      _cpuTimes[run.benchmark_name()] = run.GetAdjustedCPUTime();
  }
}

std::vector<VEKRatioReporter::Ratio> VEKRatioReporter::RawBaselineRatios() const {
  const std::string prefix = kPrefix;
  std::vector<Ratio> ratios;
  for (const auto& entry : _cpuTimes) {
    const std::string& name = entry.first;
    if (!StartsWith(name, prefix) || StartsWith(name, kRawPrefix)) continue;
    const std::string operation = name.substr(prefix.size());
    const std::string baseline = kRawPrefix + operation;
    if (_cpuTimes.count(baseline) != 0) ratios.push_back({operation, name, baseline});
  }
  return ratios;
}

void VEKRatioReporter::PrintSummary(std::ostream& oOut, const std::string& iTitle,
                                    const std::vector<Ratio>& iRatios, int iLabelWidth) const {
  oOut << '\n' << iTitle << '\n';
  for (const Ratio& ratio : iRatios) {
    const auto measured = _cpuTimes.find(ratio.measured);
    const auto baseline = _cpuTimes.find(ratio.baseline);
    if (measured == _cpuTimes.end() || baseline == _cpuTimes.end() || baseline->second <= 0)
      continue;
    oOut << "  " << std::left << std::setw(iLabelWidth) << ratio.label << std::right << std::fixed
         << std::setprecision(2) << measured->second / baseline->second << "x\n";
  }
}
