// The out-of-memory harness: runs one operation again and again with the
// N-th allocation failing, for N = 1, 2, ... until the operation completes.
// Two kinds of failure are injected: the platform's base-object allocation
// (VEKSystemTestKit::FailNthAllocation) and the program's own replacement of
// the global operator new, which also reaches std::string and the standard
// containers (its nothrow form gives null, the others throw std::bad_alloc).
//
// A row of the table is a name and one function that makes one attempt: it
// prepares with memory, runs the operation through VEKOomAttempt::Armed, then
// checks the answer, the state left behind and that the next call with
// memory succeeds, and calls Complete() when the operation gave its full
// answer. Rows whose operation can only run once in a process (a one-time
// build) are run in a child process per attempt.
//
// Threading: single-threaded; the injected failure hits whichever thread
// allocates next.
#ifndef TESTS_OOM_VEKOUTOFMEMORYHARNESS_H
#define TESTS_OOM_VEKOUTOFMEMORYHARNESS_H

#include <cstddef>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

// The kind of allocation that is made to fail.
enum class VEKOomMode { kBaseObject, kGlobal };

// How the armed operation ended.
enum class VEKOomAnswer { kReturned, kBadAlloc, kFatalError, kOtherException };

void PrintTo(VEKOomMode iMode, std::ostream* oOut);
void PrintTo(VEKOomAnswer iAnswer, std::ostream* oOut);

// What the throwing fatal-error handler that Armed installs was given.
struct VEKOomFatalError {
  std::string assertion;
  std::string file;
  int line = 0;
};

class VEKOomAttempt {
 public:
  VEKOomAttempt(VEKOomMode iMode, unsigned iNth) : _mode(iMode), _nth(iNth) {}

  // Runs iOperation once with the N-th allocation failing and gives how it
  // ended. A fatal error reported meanwhile ends it through a throwing
  // handler, kept in FatalError(). Nothing outside iOperation is armed.
  VEKOomAnswer Armed(const std::function<void()>& iOperation);

  // The row's verdict: the operation gave its full answer.
  void Complete() { _complete = true; }
  bool IsComplete() const { return _complete; }
  // Whether the armed failure was given during the operation; always true
  // for base-object failures, which the platform does not report.
  bool FailureGiven() const { return _failureGiven; }

  // Live base objects after the armed operation less those before it.
  long LiveChange() const { return _liveChange; }
  const VEKOomFatalError& FatalError() const { return _fatal; }
  const std::string& OtherException() const { return _other; }
  VEKOomMode Mode() const { return _mode; }
  unsigned Nth() const { return _nth; }

 private:
  const VEKOomMode _mode;
  const unsigned _nth;
  bool _complete = false;
  bool _failureGiven = true;
  long _liveChange = 0;
  VEKOomFatalError _fatal;
  std::string _other;
};

// One operation under test.
struct VEKOomRow {
  const char* name;
  // The operation runs once a process: each attempt in a child process.
  bool freshProcess;
  void (*attempt)(VEKOomAttempt& ioAttempt);
};

void PrintTo(const VEKOomRow& iRow, std::ostream* oOut);

// Runs iRow for N = 1, 2, ... until an attempt completes with no failure
// given (or, for base-object failures, completes), failing the running test
// on the first attempt that fails a check. Gives the number of failure
// points tried: the attempts before the completing one.
unsigned VEKRunOutOfMemoryRow(const VEKOomRow& iRow, VEKOomMode iMode);

// A table's test case: one row in one failure mode.
using VEKOomCase = std::tuple<VEKOomRow, VEKOomMode>;
// Runs the case's row, records its failure points as a test property and
// prints them.
void VEKRunOutOfMemoryCase(const VEKOomCase& iCase);
// The case's test name: the row's name and the mode.
std::string VEKOutOfMemoryCaseName(const testing::TestParamInfo<VEKOomCase>& iInfo);

#endif  // TESTS_OOM_VEKOUTOFMEMORYHARNESS_H
