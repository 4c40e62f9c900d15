// The console reporter of the benchmark programs: prints the usual table,
// keeps each run's CPU time per iteration and, once every benchmark has run,
// prints chosen figures as ratios, which read the same on a noisy machine.
// Driven by the benchmark runner's single thread, like any reporter.
#ifndef BENCH_SUPPORT_VEKRATIOREPORTER_H
#define BENCH_SUPPORT_VEKRATIOREPORTER_H

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

class VEKRatioReporter : public benchmark::ConsoleReporter {
 public:
  // One line of a summary: the CPU time of the run named measured divided by
  // that of the run named baseline, printed after label. Run names are the
  // benchmark's, arguments included ("BM_GetLastOf/300").
  struct Ratio {
    std::string label;
    std::string measured;
    std::string baseline;
  };

  // Colours the table when the standard output is a terminal.
  VEKRatioReporter();

  void ReportRuns(const std::vector<Run>& iRuns) override;

  // Every "BM_X[/args]" run beside its "BM_Raw_X[/args]" counterpart, labelled
  // "X[/args]", in name order; runs without a raw counterpart are left out.
  std::vector<Ratio> RawBaselineRatios() const;

  // Prints iTitle on a line of its own after a blank line, then one line per
  // ratio with its label padded to iLabelWidth. A ratio whose runs were not
  // both measured (filtered out, say) or whose baseline took no time is left
  // out.
  void PrintSummary(std::ostream& oOut, const std::string& iTitle,
                    const std::vector<Ratio>& iRatios, int iLabelWidth) const;

 private:
  std::map<std::string, double> _cpuTimes;
};

#endif  // BENCH_SUPPORT_VEKRATIOREPORTER_H
