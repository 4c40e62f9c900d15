// A table of "project / baseline" rows measured the way a fair comparison
// needs: both sides in the same process state (a thread is started and
// joined before any row, since a process that has started a thread takes
// other paths in the C library's locks and the standard library's shared
// pointers), the two sides of a row interleaved in batches within one
// process, and the median of many rounds. Beside the time, each side's
// instructions and atomic read-modify-writes (bus-locked instructions) per
// operation, counted by running the program again under callgrind for that
// side alone (--collect-bus=yes, collection toggled on the counted batch
// only); those figures do not move with the machine's load.
//
// An eight-thread row runs the same two sides on eight threads at once,
// timed by the wall clock; its scaling is the project's one-thread time over
// its eight-thread time per operation, divided by the baseline's own ratio
// measured in the same run (1 means it scales as well as the baseline).
#ifndef BENCH_SUPPORT_VEKINTERLEAVEDROWS_H
#define BENCH_SUPPORT_VEKINTERLEAVEDROWS_H

#include <string>
#include <vector>

/// One side of a row: performs iCount operations. Keep the operation's
/// inputs in static state prepared before the run.
using VEKRowSide = void (*)(long iCount);

/// One row of the table.
struct VEKInterleavedRow {
  std::string label;            ///< "base object new+Release / plain new+delete, same size"
  VEKRowSide project;           ///< the project's operation
  VEKRowSide baseline;          ///< the same work done without the project
  int threads = 1;              ///< 1, or 8 for a scaling row
  double goalTime = 0;          ///< the time ratio to reach (0: none)
  double goalInstructions = 0;  ///< the instruction ratio to reach (0: none)
};

/// Runs iRows and prints the table on the standard output; returns the
/// program's exit code. Arguments: --vek_rounds=N (151 by default), and
/// --vek_count=ROW:SIDE:N (the callgrind child's mode: N operations of one
/// side, nothing printed). Google Benchmark's arguments are accepted and
/// ignored, except that a --benchmark_min_time below 0.05 (a smoke run)
/// measures 11 rounds and counts no instructions. Instructions are counted
/// when valgrind is on the path and VEK_BENCH_INSTRUCTIONS is not "0".
int VEKRunInterleavedRows(int iArgc, char** iArgv, const std::string& iTitle,
                          const std::vector<VEKInterleavedRow>& iRows);

#endif  // BENCH_SUPPORT_VEKINTERLEAVEDROWS_H
