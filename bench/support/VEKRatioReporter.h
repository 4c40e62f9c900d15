// The console reporter of the benchmark programs: prints the usual table,
// keeps the time per iteration of every repetition of every run and, once
// every benchmark has run, prints chosen figures as ratios of medians, which
// read the same on a noisy machine. A run measured in real time
// (UseRealTime, as the multi-threaded rows are) is taken by its real time,
// any other by its CPU time. Works with or without the per-repetition rows
// (--benchmark_report_aggregates_only): the median row stands for them.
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
  /// One line of a summary: the median time of the run named measured
  /// divided by the median time of the run named baseline, printed after
  /// label. Run names are the benchmark's, arguments, time type and threads
  /// included ("BM_GetLastOf/300", "BM_NewRelease/real_time/threads:8"),
  /// without a repetition's aggregate suffix. A throughput gain is the ratio
  /// of the one-thread run (measured) to the many-thread run (baseline).
  struct Ratio {
    std::string label;
    std::string measured;
    std::string baseline;
  };

  /// One row of a peer table: an operation of the project beside the same
  /// work done by a peer library. The figure printed is the project's median
  /// over the peer's (project / peer): below 1 the project is faster. Run
  /// names as in Ratio.
  struct PeerRatio {
    std::string operation;  ///< what the project does, "QueryInterface hit+Release"
    std::string threads;    ///< how many threads run it at once, "1" or "8"
    std::string project;    ///< the project's run
    std::string peerLabel;  ///< what the peer does, "g_object_ref+g_object_unref"
    std::string peer;       ///< the peer's run
    std::string note;       ///< after the figure: what the two ask, or where their work differs
  };

  /// Colours the table when the standard output is a terminal.
  VEKRatioReporter();

  /// Prints the runs like the console reporter and keeps their times.
  void ReportRuns(const std::vector<Run>& iRuns) override;

  /// Every "BM_X[/args]" run beside its "BM_Raw_X[/args]" counterpart,
  /// labelled "X[/args]", in name order; runs without a raw counterpart are
  /// left out.
  std::vector<Ratio> RawBaselineRatios() const;

  /// The median time per iteration of the run named iName, in the run's
  /// time unit, and through oRepetitions how many repetitions it stands for;
  /// a negative time when the run was not measured.
  double MedianTime(const std::string& iName, int* oRepetitions = nullptr) const;

  /// Prints iTitle on a line of its own after a blank line, then one line per
  /// ratio with its label padded to iLabelWidth and the number of
  /// repetitions the medians are taken over. A ratio whose runs were not
  /// both measured (filtered out, say) or whose baseline took no time is left
  /// out.
  void PrintSummary(std::ostream& oOut, const std::string& iTitle,
                    const std::vector<Ratio>& iRatios, int iLabelWidth) const;

  /// Prints iTitle on a line of its own after a blank line, then a "project /
  /// peer" table: a header naming the columns, and per row the operation, the
  /// threads, the project's median time, the peer's operation and median
  /// time, the ratio project / peer and the row's note. A row whose runs were
  /// not both measured is left out, as in PrintSummary; when none is left,
  /// the title says so and no table follows.
  void PrintPeerTable(std::ostream& oOut, const std::string& iTitle,
                      const std::vector<PeerRatio>& iRows) const;

 private:
  // What is known of one run name: the time of each repetition and, when
  // the runner computed it, the median of the repetitions.
  struct Times {
    std::vector<double> repetitions;
    double median = -1;
    int medianOf = 0;
    std::string unit;  // the run's time unit, "ns"
  };
  std::map<std::string, Times> _times;
};

#endif  // BENCH_SUPPORT_VEKRATIOREPORTER_H
