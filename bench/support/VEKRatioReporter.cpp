/*
 * Passes benchmark runs through to the console while gathering their times under the run's name,
 * then turns pairs of names into ratios of medians. ReportRuns fills the table; MedianTime reduces
 * an entry to one number, and both printing methods divide two such numbers. Printing is therefore
 * useful only after the benchmarks have run. Names must match the runner's exactly, suffixes such
 * as "/real_time/threads:8" included; a pair with an unmeasured side is left out of the output.
 */
#include "support/VEKRatioReporter.h"

#include <unistd.h>

#include <algorithm>
#include <iomanip>
#include <sstream>

namespace {

constexpr const char* kPrefix = "BM_";
constexpr const char* kRawPrefix = "BM_Raw_";

bool StartsWith(const std::string& iText, const std::string& iPrefix) {
  return iText.compare(0, iPrefix.size(), iPrefix) == 0;
}

// A run measured in real time is judged by it: its CPU time would count
// only the main thread's, or every thread's summed.
double TimeOf(const benchmark::BenchmarkReporter::Run& iRun) {
  // Both getters give time per iteration in the run's own unit, so a ratio is meaningful only
  // between runs that share a unit.
  return iRun.run_name.time_type == "real_time" ? iRun.GetAdjustedRealTime()
                                                : iRun.GetAdjustedCPUTime();
}

// Takes a copy because sorting reorders it. The list must not be empty, which MedianTime checks
// first. {3, 1, 2} gives 2; {4, 1, 2, 3} gives (2 + 3) / 2 = 2.5.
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
    // Skipped before the table is touched, so a benchmark that only failed gets no entry and
    // counts as unmeasured.
    if (run.error_occurred) continue;
    // The run name leaves out the aggregate's suffix, so repetitions and their median land in the
    // same entry.
    Times& times = _times[run.run_name.str()];
    times.unit = benchmark::GetTimeUnitString(run.time_unit);
    if (run.run_type == Run::RT_Iteration) {
      times.repetitions.push_back(TimeOf(run));
    } else if (run.aggregate_name == "median") {
      times.median = TimeOf(run);
      // For an aggregate, the iteration count is the number of repetitions it was computed over.
      times.medianOf = static_cast<int>(run.iterations);
    }
  }
}

double VEKRatioReporter::MedianTime(const std::string& iName, int* oRepetitions) const {
  const auto found = _times.find(iName);
  // A negative median with a count of 0 tells callers that nothing was measured under this name.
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
    // The raw prefix itself begins with "BM_", so baselines pass the first test and need the
    // second to be kept out.
    if (!StartsWith(name, prefix) || StartsWith(name, kRawPrefix)) continue;
    const std::string operation = name.substr(prefix.size());
    // "BM_QueryMiss" gives the operation "QueryMiss" and looks for "BM_Raw_QueryMiss"; argument
    // and thread suffixes carry over, so like is paired with like.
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
    // A baseline of zero is refused too, since it is the divisor.
    if (measured < 0 || baseline <= 0) continue;
    oOut << "  " << std::left << std::setw(iLabelWidth) << ratio.label << std::right << std::fixed
         << std::setprecision(2) << std::setw(8) << measured / baseline << "x  (median of "
         << std::min(measuredCount, baselineCount) << ")\n";
  }
  oOut.flush();
}

void VEKRatioReporter::PrintPeerTable(std::ostream& oOut, const std::string& iTitle,
                                      const std::vector<PeerRatio>& iRows) const {
  struct Line {
    // Points into iRows, which outlives the lines built here.
    const PeerRatio* row;
    std::string projectTime;
    std::string peerTime;
    double ratio;
    int repetitions;
  };
  // at() throws for an unknown name, so this is called only once MedianTime has found a time. 99.5
  // prints as "99.50", 250 as "250.0".
  const auto timeText = [this](const std::string& iName, double iTime) {
    std::ostringstream text;
    text << std::fixed << std::setprecision(iTime < 100 ? 2 : 1) << iTime << ' '
         << _times.at(iName).unit;
    return text.str();
  };
  // Rows are formatted before anything is printed, because the column widths depend on all of
  // them.
  std::vector<Line> lines;
  for (const PeerRatio& row : iRows) {
    int projectCount = 0;
    int peerCount = 0;
    const double project = MedianTime(row.project, &projectCount);
    const double peer = MedianTime(row.peer, &peerCount);
    if (project < 0 || peer <= 0) continue;
    lines.push_back({&row, timeText(row.project, project), timeText(row.peer, peer), project / peer,
                     std::min(projectCount, peerCount)});
  }
  // Every column as wide as its widest cell, the header's included.
  const std::string headers[] = {"project", "threads",   "project time",
                                 "peer",    "peer time", "project/peer"};
  std::size_t widths[6];
  for (std::size_t column = 0; column < 6; ++column) widths[column] = headers[column].size();
  for (const Line& line : lines) {
    widths[0] = std::max(widths[0], line.row->operation.size());
    widths[1] = std::max(widths[1], line.row->threads.size());
    widths[2] = std::max(widths[2], line.projectTime.size());
    widths[3] = std::max(widths[3], line.row->peerLabel.size());
    widths[4] = std::max(widths[4], line.peerTime.size());
  }
  const auto cell = [&oOut, &widths](std::size_t iColumn, const std::string& iText, bool iLeft) {
    oOut << "  " << (iLeft ? std::left : std::right) << std::setw(static_cast<int>(widths[iColumn]))
         << iText;
  };
  // The medians are taken over as many repetitions as the fewest of a row.
  int repetitions = 0;
  // Zero means no row seen yet; a kept row has at least one repetition. Rows of 5 and 3 give 3.
  for (const Line& line : lines)
    repetitions = repetitions == 0 ? line.repetitions : std::min(repetitions, line.repetitions);
  oOut << '\n' << iTitle;
  if (lines.empty()) {
    oOut << ": no row measured\n";
    oOut.flush();
    return;
  }
  oOut << " (medians of " << repetitions << ")\n";
  for (std::size_t column = 0; column < 6; ++column)
    cell(column, headers[column], column == 0 || column == 3);
  oOut << "  note\n";
  for (const Line& line : lines) {
    // Built as one string so that the padding applies to the number and its "x" together.
    std::ostringstream ratio;
    ratio << std::fixed << std::setprecision(2) << line.ratio << 'x';
    cell(0, line.row->operation, true);
    cell(1, line.row->threads, false);
    cell(2, line.projectTime, false);
    cell(3, line.row->peerLabel, true);
    cell(4, line.peerTime, false);
    cell(5, ratio.str(), false);
    if (!line.row->note.empty()) oOut << "  " << line.row->note;
    oOut << '\n';
  }
  oOut << std::right;
  oOut.flush();
}
