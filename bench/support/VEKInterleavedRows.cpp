/*
 * Measures pairs of functions against each other and prints their ratios. The entry point first
 * sizes a batch for each side, then times the batches round by round, on its own thread or through
 * a parked pool, and reduces the samples to medians. Instruction counts take a second path: the
 * program starts itself under callgrind with --vek_count, and that child runs one side and returns
 * before any timing. A time or count of -1 means not measured, and the formatting helpers turn it
 * into "-".
 */
#include "support/VEKInterleavedRows.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPoolThreads = 8;
// A batch lasts about this long on one thread, so that the clock's own cost
// vanishes and a round of the whole table stays short.
constexpr double kBatchSeconds = 40e-6;
// Passed to the child as its batch size and used again to divide its totals, so both uses must
// stay the same number.
constexpr long kCountedOperations = 4000;

double Seconds(Clock::time_point iFrom, Clock::time_point iTo) {
  return std::chrono::duration<double>(iTo - iFrom).count();
}

// Takes a copy, since sorting would reorder the caller's samples. With 151 samples it returns
// index 75, the exact middle; with an even number, the upper of the two middle ones.
double Median(std::vector<double> ioValues) {
  if (ioValues.empty()) return -1;
  std::sort(ioValues.begin(), ioValues.end());
  return ioValues[ioValues.size() / 2];
}

// Eight threads that run one side at once when asked, parked in between. Each
// thread meets the others at a spinning barrier before it starts, so that the
// time of waking them is not measured: the time of a job runs from the first
// thread's start to the last one's end.
class Pool {
 public:
  // The threads start in the body, once every member is initialised, because Work uses the mutex
  // and the generation straight away.
  Pool() {
    for (int i = 0; i < kPoolThreads; ++i) _threads.emplace_back([this, i] { Work(i); });
  }
  ~Pool() {
    {
      const std::lock_guard<std::mutex> lock(_mutex);
      _stop = true;
      // Work waits on the generation alone, so without this change parked threads would sleep
      // through the stop and the joins would not return.
      ++_generation;
    }
    _wake.notify_all();
    for (std::thread& thread : _threads) thread.join();
  }
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;

  // Wall seconds for every thread to run iSide(iCount).
  double Run(VEKRowSide iSide, long iCount) {
    {
      const std::lock_guard<std::mutex> lock(_mutex);
      _side = iSide;
      _count = iCount;
      // No thread can still be spinning on the old value: the previous Run returned only after all
      // eight had left the barrier and raised _finished. For the same reason only one Run may be
      // active at a time.
      _arrived.store(0);
      _finished = 0;
      ++_generation;
    }
    _wake.notify_all();
    std::unique_lock<std::mutex> lock(_mutex);
    // Each thread fills its own time slots before it raises _finished under this mutex, so all
    // sixteen values are complete and visible after the wait.
    _done.wait(lock, [this] { return _finished == kPoolThreads; });
    const auto first = *std::min_element(_starts, _starts + kPoolThreads);
    const auto last = *std::max_element(_ends, _ends + kPoolThreads);
    return Seconds(first, last);
  }

 private:
  void Work(int iIndex) {
    unsigned long seen = 0;
    for (;;) {
      VEKRowSide side;
      long count;
      {
        std::unique_lock<std::mutex> lock(_mutex);
        _wake.wait(lock, [&] { return _generation != seen; });
        // Remembering the generation makes a thread take each job once, and lets it notice a job
        // posted before it reached the wait.
        seen = _generation;
        if (_stop) return;
        side = _side;
        count = _count;
      }
      _arrived.fetch_add(1);
      while (_arrived.load() < kPoolThreads) std::this_thread::yield();
      _starts[iIndex] = Clock::now();
      side(count);
      _ends[iIndex] = Clock::now();
      {
        const std::lock_guard<std::mutex> lock(_mutex);
        ++_finished;
      }
      _done.notify_one();
    }
  }

  std::vector<std::thread> _threads;
  std::mutex _mutex;
  std::condition_variable _wake, _done;
  unsigned long _generation = 0;
  bool _stop = false;
  VEKRowSide _side = nullptr;
  long _count = 0;
  int _finished = 0;
  std::atomic<int> _arrived{0};
  Clock::time_point _starts[kPoolThreads], _ends[kPoolThreads];
};

// Operations of iSide that take about kBatchSeconds on this thread.
long Calibrate(VEKRowSide iSide) {
  iSide(1000);  // first uses: meta-classes, tables, caches
  long count = 64;
  for (;;) {
    const auto start = Clock::now();
    iSide(count);
    const double took = Seconds(start, Clock::now());
    // A quarter of the target time is enough to judge the cost per operation. At 5 ns each, counts
    // of 64, 256 and 1024 stay under 10 us, 4096 takes about 20 us and ends the loop, and the
    // result is about 8000. The count limit ends the loop for a side too quick to register.
    if (took >= kBatchSeconds / 4 || count > (1L << 26)) {
      const double perOp = took / static_cast<double>(count);
      return std::max(16L, static_cast<long>(kBatchSeconds / std::max(perOp, 1e-12)));
    }
    count *= 4;
  }
}

struct Counts {
  double instructions = -1;
  double rmw = -1;
};

struct Measured {
  double projectNs = -1, baselineNs = -1;
  Counts project, baseline;
};

std::string SelfPath() {
  char path[4096];
  // readlink writes no terminator, so one byte is held back for it. An empty result turns counting
  // off.
  const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
  if (length <= 0) return std::string();
  path[length] = '\0';
  return path;
}

bool ValgrindFound() {
  const char* wanted = std::getenv("VEK_BENCH_INSTRUCTIONS");
  if (wanted != nullptr && std::strcmp(wanted, "0") == 0) return false;
  return std::system("valgrind --version >/dev/null 2>&1") == 0;
}

// Runs this program under callgrind for iOperations of one side and reads
// the totals of the counted batch: instructions ("Ir") and global bus
// events ("Ge", the atomic read-modify-writes).
Counts CountUnderCallgrind(const std::string& iSelf, std::size_t iRow, int iSide) {
  char out[] = "/tmp/VEKInterleavedRows.XXXXXX";
  const int fd = mkstemp(out);
  if (fd < 0) return {};
  close(fd);
  std::ostringstream command;
  command << "valgrind --tool=callgrind --collect-atstart=no --toggle-collect=VEKCountedBatch"
          << " --collect-bus=yes --callgrind-out-file='" << out << "' '" << iSelf
          << "' --vek_count=" << iRow << ':' << iSide << ':' << kCountedOperations
          << " >/dev/null 2>&1";
  // Both figures stay at -1 when the command fails or its output has no totals.
  Counts counts;
  if (std::system(command.str().c_str()) == 0) {
    std::ifstream file(out);
    std::string line;
    std::vector<std::string> events;
    while (std::getline(file, line)) {
      std::istringstream fields(line);
      std::string head;
      fields >> head;
      if (head == "events:") {
        events.clear();
        for (std::string event; fields >> event;) events.push_back(event);
      } else if (head == "totals:" || head == "summary:") {
        // Values carry no names of their own; each belongs to the event at the same position in
        // the "events:" line. A total of 480000 "Ir" gives 120 per operation.
        for (std::size_t i = 0; i < events.size(); ++i) {
          double value = 0;
          if (!(fields >> value)) break;
          const double perOp = value / kCountedOperations;
          if (events[i] == "Ir") counts.instructions = perOp;
          if (events[i] == "Ge") counts.rmw = perOp;
        }
        // Once instructions were read, a missing "Ge" value is reported as zero atomics rather
        // than as not counted.
        if (counts.rmw < 0 && counts.instructions >= 0) counts.rmw = 0;
      }
    }
  }
  std::remove(out);
  return counts;
}

void StartAndJoinAThread() {
  std::thread([] {}).join();
}

std::string Fixed(double iValue, int iDecimals) {
  if (iValue < 0) return "-";
  char text[32];
  std::snprintf(text, sizeof(text), "%.*f", iDecimals, iValue);
  return text;
}

// A baseline of zero also gives "-", which avoids dividing by it. For example, 12 over 8 gives
// "1.50x".
std::string Ratio(double iProject, double iBaseline) {
  if (iProject < 0 || iBaseline <= 0) return "-";
  return Fixed(iProject / iBaseline, 2) + "x";
}

}  // namespace

// The batch callgrind counts: nothing else runs between its entry and exit.
extern "C" __attribute__((noinline)) void VEKCountedBatch(VEKRowSide iSide, long iCount) {
  // The name must match the --toggle-collect option given to callgrind: C linkage keeps it
  // unmangled, and noinline keeps a real call to toggle on.
  iSide(iCount);
}

int VEKRunInterleavedRows(int iArgc, char** iArgv, const std::string& iTitle,
                          const std::vector<VEKInterleavedRow>& iRows) {
  int rounds = 151;
  bool smoke = false;
  for (int i = 1; i < iArgc; ++i) {
    const char* arg = iArgv[i];
    std::size_t row = 0;
    int side = 0;
    long count = 0;
    if (std::sscanf(arg, "--vek_count=%zu:%d:%ld", &row, &side, &count) == 3) {
      // The non-zero exit code makes the parent leave this side's counts unset.
      if (row >= iRows.size()) return 2;
      StartAndJoinAThread();
      const VEKRowSide run = side == 0 ? iRows[row].project : iRows[row].baseline;
      // Runs the first uses before collection is switched on, so that one-time setup does not
      // inflate the counts. Of 4000 requested operations, 1000 are run here in addition,
      // uncounted.
      run(std::min(count, 1000L));
      VEKCountedBatch(run, count);
      return 0;
    }
    if (std::sscanf(arg, "--vek_rounds=%d", &rounds) == 1) continue;
    double minTime = 0;
    if (std::sscanf(arg, "--benchmark_min_time=%lf", &minTime) == 1 && minTime < 0.05) smoke = true;
  }
  // Applied after all arguments are read, so a smoke run overrides --vek_rounds wherever it stands
  // on the command line.
  if (smoke) rounds = 11;
  StartAndJoinAThread();

  std::vector<long> projectBatch, baselineBatch;
  for (const VEKInterleavedRow& row : iRows) {
    projectBatch.push_back(Calibrate(row.project));
    baselineBatch.push_back(Calibrate(row.baseline));
  }
  const bool anyThreaded = std::any_of(iRows.begin(), iRows.end(),
                                       [](const VEKInterleavedRow& r) { return r.threads > 1; });
  std::unique_ptr<Pool> pool(anyThreaded ? new Pool : nullptr);
  std::vector<std::vector<double>> projectTimes(iRows.size()), baselineTimes(iRows.size());
  // Rounds form the outer loop, so each row's samples are spread over the whole run and a short
  // disturbance touches only a few of them.
  for (int round = 0; round < rounds; ++round) {
    for (std::size_t i = 0; i < iRows.size(); ++i) {
      const VEKInterleavedRow& row = iRows[i];
      // Each thread of an eight-thread row runs an eighth of a batch, so
      // that one round stays short; time is per operation either way.
      const long projectCount =
          row.threads > 1 ? std::max(16L, projectBatch[i] / kPoolThreads) : projectBatch[i];
      const long baselineCount =
          row.threads > 1 ? std::max(16L, baselineBatch[i] / kPoolThreads) : baselineBatch[i];
      // Gives nanoseconds per operation. On the pool, the wall time is divided by the operations
      // of all threads together: 1000 on each of eight threads in 5 us gives 0.625 ns. The pool
      // exists whenever a row has more than one thread.
      const auto time = [&](VEKRowSide iSide, long iCount) {
        if (row.threads > 1)
          return pool->Run(iSide, iCount) * 1e9 / static_cast<double>(iCount * kPoolThreads);
        const auto start = Clock::now();
        iSide(iCount);
        return Seconds(start, Clock::now()) * 1e9 / static_cast<double>(iCount);
      };
      // The order alternates, so that neither side always runs first.
      if (round % 2 == 0) {
        projectTimes[i].push_back(time(row.project, projectCount));
        baselineTimes[i].push_back(time(row.baseline, baselineCount));
      } else {
        baselineTimes[i].push_back(time(row.baseline, baselineCount));
        projectTimes[i].push_back(time(row.project, projectCount));
      }
    }
  }
  // Joins the pool's threads before the callgrind children are started.
  pool.reset();

  std::vector<Measured> measured(iRows.size());
  for (std::size_t i = 0; i < iRows.size(); ++i) {
    measured[i].projectNs = Median(projectTimes[i]);
    measured[i].baselineNs = Median(baselineTimes[i]);
  }
  const std::string self = SelfPath();
  const bool count = !smoke && !self.empty() && ValgrindFound();
  if (count) {
    for (std::size_t i = 0; i < iRows.size(); ++i) {
      if (iRows[i].threads > 1) continue;  // the one-thread row's counts stand for it
      measured[i].project = CountUnderCallgrind(self, i, 0);
      measured[i].baseline = CountUnderCallgrind(self, i, 1);
    }
  }

  double loads[3] = {-1, -1, -1};
  if (getloadavg(loads, 3) != 3) loads[0] = -1;
  std::printf(
      "\n%s\n(median of %d interleaved rounds; load average %.2f %.2f %.2f; "
      "instructions and atomic RMWs per operation from callgrind%s)\n",
      iTitle.c_str(), rounds, loads[0], loads[1], loads[2],
      count ? "" : ", not counted in this run");
  std::printf("%-66s %9s %9s %7s %7s %7s %7s %5s %5s  %s\n", "row (project / baseline)", "proj ns",
              "base ns", "time", "proj Ir", "base Ir", "Ir", "p RMW", "b RMW", "goal (time / Ir)");
  for (std::size_t i = 0; i < iRows.size(); ++i) {
    const VEKInterleavedRow& row = iRows[i];
    const Measured& m = measured[i];
    std::string goal = row.goalTime > 0 ? Fixed(row.goalTime, 2) + "x" : "-";
    goal += " / ";
    goal += row.goalInstructions > 0 ? Fixed(row.goalInstructions, 2) + "x" : "-";
    std::string extra;
    if (row.threads > 1) {
      // The one-thread row of the same two sides, for the scaling figure.
      for (std::size_t j = 0; j < iRows.size(); ++j) {
        // Rows are paired by function pointer, not by label, so the one-thread row must name
        // exactly the same two functions.
        if (iRows[j].threads != 1 || iRows[j].project != row.project ||
            iRows[j].baseline != row.baseline)
          continue;
        // A gain is how many times cheaper an operation gets on eight threads. Going from 10 ns to
        // 2 ns is a gain of 5; if the baseline gains 6, the printed scaling is 0.83.
        const double projectGain = measured[j].projectNs / m.projectNs;
        const double baselineGain = measured[j].baselineNs / m.baselineNs;
        extra = "  scaling 8/1 over baseline's 8/1: " + Fixed(projectGain / baselineGain, 2) +
                " (project " + Fixed(projectGain, 2) + ", baseline " + Fixed(baselineGain, 2) +
                "; goal >= 0.90)";
      }
    }
    // The temporary strings live until the end of this full expression, so their c_str() pointers
    // stay valid during the call.
    std::printf("%-66s %9s %9s %7s %7s %7s %7s %5s %5s  %s%s\n",
                (row.label + (row.threads > 1 ? ", 8 threads" : "")).c_str(),
                Fixed(m.projectNs, 2).c_str(), Fixed(m.baselineNs, 2).c_str(),
                Ratio(m.projectNs, m.baselineNs).c_str(), Fixed(m.project.instructions, 0).c_str(),
                Fixed(m.baseline.instructions, 0).c_str(),
                Ratio(m.project.instructions, m.baseline.instructions).c_str(),
                Fixed(m.project.rmw, 1).c_str(), Fixed(m.baseline.rmw, 1).c_str(), goal.c_str(),
                extra.c_str());
  }
  std::fflush(stdout);
  return 0;
}
