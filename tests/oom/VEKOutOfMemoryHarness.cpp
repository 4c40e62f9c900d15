#include "oom/VEKOutOfMemoryHarness.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <new>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <VEKSystem/VEKSystemTestKit.h>

namespace {

// The global allocator's injected failure: the countdown to the failing
// allocation (0: none armed) and whether it was given.
std::atomic<unsigned> gCountdown{0};
std::atomic<bool> gGiven{false};

// With the countdown at 3, two calls take it to 1 and succeed; the third takes it to 0 and gives
// null. Later calls see 0 and succeed, so one arming fails one allocation.
void* Allocate(std::size_t iSize) noexcept {
  unsigned pending = gCountdown.load(std::memory_order_relaxed);
  // A failed exchange reloads pending, so the test for 0 is made again and the countdown cannot
  // wrap below it.
  while (pending > 0 && !gCountdown.compare_exchange_weak(pending, pending - 1)) {
  }
  if (pending == 1) {
    gGiven.store(true);
    return nullptr;
  }
  // malloc(0) may give null, which AllocateOrThrow would take for exhausted memory.
  return std::malloc(iSize != 0 ? iSize : 1);
}

void* AllocateOrThrow(std::size_t iSize) {
  if (void* memory = Allocate(iSize)) return memory;
  throw std::bad_alloc();
}

// What the throwing fatal-error handler throws. The handler's texts may live
// in the reporting function's frame, which the throw leaves, so they are
// copied into the exception object itself: no allocation is needed.
struct FatalErrorThrown {
  char assertion[2048];
  char file[512];
  int line;
};

// Leaves the reporting function by a throw that Armed catches. Null texts become empty, and longer
// ones are cut to the buffers.
void ThrowFatalError(const char* iAssertion, const char* iFile, int iLine) {
  FatalErrorThrown thrown{};
  std::snprintf(thrown.assertion, sizeof thrown.assertion, "%s",
                iAssertion != nullptr ? iAssertion : "");
  std::snprintf(thrown.file, sizeof thrown.file, "%s", iFile != nullptr ? iFile : "");
  thrown.line = iLine;
  throw thrown;
}

void Arm(VEKOomMode iMode, unsigned iNth) {
  if (iMode == VEKOomMode::kBaseObject) {
    VEKSystemTestKit::FailNthAllocation(iNth);
  } else {
    gGiven.store(false);
    gCountdown.store(iNth);
  }
}

// Clears both kinds whatever the mode. An operation with 4 allocations armed at 5 leaves the
// countdown at 1, which would fail the next allocation of the checks.
void Disarm() {
  gCountdown.store(0);
  VEKSystemTestKit::FailNthAllocation(0);
}

enum class Verdict { kFailedAsDocumented, kCompleted, kWrong };

// One attempt in this process; an attempt must leave as many live objects as
// it found unless its operation keeps what it made for the process.
Verdict AttemptHere(const VEKOomRow& iRow, VEKOomMode iMode, unsigned iNth, bool iCountObjects) {
  const std::size_t live = VEKSystemTestKit::LiveObjectCount();
  VEKOomAttempt attempt(iMode, iNth);
  iRow.attempt(attempt);
  if (iCountObjects) {
    EXPECT_EQ(VEKSystemTestKit::LiveObjectCount(), live) << "the attempt left live objects";
  }
  // HasFailure covers the whole running test, so a check that failed before this attempt also
  // gives kWrong.
  if (testing::Test::HasFailure()) return Verdict::kWrong;
  // In global mode an operation may complete although its failure was given, having absorbed it.
  // Later allocations are then still untried, so only completion without a failure ends the row.
  if (attempt.IsComplete() && (iMode == VEKOomMode::kBaseObject || !attempt.FailureGiven()))
    return Verdict::kCompleted;
  return Verdict::kFailedAsDocumented;
}

// Exit codes of a child's attempt.
constexpr int kChildFailedAsDocumented = 0;
constexpr int kChildWrong = 1;
constexpr int kChildCompleted = 3;

// One attempt in a child process, which ends with exit() so that the leak
// checker of a sanitised build examines it.
Verdict AttemptInChild(const VEKOomRow& iRow, VEKOomMode iMode, unsigned iNth) {
  // Text still buffered at the fork would be copied into the child and printed a second time by
  // its exit().
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t child = fork();
  if (child < 0) {
    ADD_FAILURE() << "fork failed";
    return Verdict::kWrong;
  }
  if (child == 0) {
    switch (AttemptHere(iRow, iMode, iNth, false)) {
      case Verdict::kFailedAsDocumented:
        std::exit(kChildFailedAsDocumented);
      case Verdict::kCompleted:
        std::exit(kChildCompleted);
      case Verdict::kWrong:
        break;
    }
    // Failures recorded in the child do not reach the parent's test result; the exit code alone
    // carries the verdict.
    std::exit(kChildWrong);
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child) {
    ADD_FAILURE() << "waitpid failed";
    return Verdict::kWrong;
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == kChildFailedAsDocumented)
    return Verdict::kFailedAsDocumented;
  if (WIFEXITED(status) && WEXITSTATUS(status) == kChildCompleted) return Verdict::kCompleted;
  if (WIFEXITED(status))
    ADD_FAILURE() << "the child's attempt ended with exit code " << WEXITSTATUS(status)
                  << " (a failed check, or the leak checker's report)";
  else
    ADD_FAILURE() << "the child's attempt ended by signal " << WTERMSIG(status);
  return Verdict::kWrong;
}

// Far more than any operation of the library allocates.
constexpr unsigned kMostAttempts = 20000;

}  // namespace

// These forms share malloc and free, so each delete below can release what each new gave.
void* operator new(std::size_t iSize) { return AllocateOrThrow(iSize); }
void* operator new[](std::size_t iSize) { return AllocateOrThrow(iSize); }
void* operator new(std::size_t iSize, const std::nothrow_t&) noexcept { return Allocate(iSize); }
void* operator new[](std::size_t iSize, const std::nothrow_t&) noexcept { return Allocate(iSize); }
void operator delete(void* iMemory) noexcept { std::free(iMemory); }
void operator delete[](void* iMemory) noexcept { std::free(iMemory); }
void operator delete(void* iMemory, std::size_t) noexcept { std::free(iMemory); }
void operator delete[](void* iMemory, std::size_t) noexcept { std::free(iMemory); }
void operator delete(void* iMemory, const std::nothrow_t&) noexcept { std::free(iMemory); }
void operator delete[](void* iMemory, const std::nothrow_t&) noexcept { std::free(iMemory); }

void PrintTo(VEKOomMode iMode, std::ostream* oOut) {
  *oOut << (iMode == VEKOomMode::kBaseObject ? "base-object allocation" : "global operator new");
}

void PrintTo(VEKOomAnswer iAnswer, std::ostream* oOut) {
  // Indexed by the enumerator's value, so the order must follow VEKOomAnswer: kFatalError is 2,
  // "fatal error".
  static const char* const kNames[] = {"returned", "std::bad_alloc", "fatal error",
                                       "another exception"};
  *oOut << kNames[static_cast<int>(iAnswer)];
}

void PrintTo(const VEKOomRow& iRow, std::ostream* oOut) { *oOut << iRow.name; }

VEKOomAnswer VEKOomAttempt::Armed(const std::function<void()>& iOperation) {
  const VEKSystemTestKit::ScopedFatalErrorHandler handler(&ThrowFatalError);
  const std::size_t live = VEKSystemTestKit::LiveObjectCount();
  VEKOomAnswer answer = VEKOomAnswer::kReturned;
  Arm(_mode, _nth);
  try {
    iOperation();
    Disarm();
  } catch (const std::bad_alloc&) {
    Disarm();
    answer = VEKOomAnswer::kBadAlloc;
  } catch (const FatalErrorThrown& iFatal) {
    // Disarmed before the texts are copied into strings, as an allocation failing there would
    // throw out of Armed.
    Disarm();
    answer = VEKOomAnswer::kFatalError;
    _fatal = VEKOomFatalError{iFatal.assertion, iFatal.file, iFatal.line};
  } catch (const std::exception& iOther) {
    Disarm();
    answer = VEKOomAnswer::kOtherException;
    _other = iOther.what();
  } catch (...) {
    Disarm();
    answer = VEKOomAnswer::kOtherException;
    _other = "an exception of unknown type";
  }
  if (_mode == VEKOomMode::kGlobal) _failureGiven = gGiven.load();
  // Converted to signed first, so that going from 10 objects to 9 gives -1 and not a huge unsigned
  // number.
  _liveChange = static_cast<long>(VEKSystemTestKit::LiveObjectCount()) - static_cast<long>(live);
  if (answer == VEKOomAnswer::kOtherException) ADD_FAILURE() << "unexpected exception: " << _other;
  return answer;
}

unsigned VEKRunOutOfMemoryRow(const VEKOomRow& iRow, VEKOomMode iMode) {
  for (unsigned nth = 1; nth <= kMostAttempts; ++nth) {
    SCOPED_TRACE(testing::Message() << iRow.name << ", allocation " << nth << " fails");
    const Verdict verdict =
        iRow.freshProcess ? AttemptInChild(iRow, iMode, nth) : AttemptHere(iRow, iMode, nth, true);
    // The completing attempt is not a failure point: an operation with three allocations fails at
    // 1, 2 and 3, completes at 4 and gives 3.
    if (verdict == Verdict::kCompleted) return nth - 1;
    if (verdict == Verdict::kWrong) {
      ADD_FAILURE() << iRow.name << " misbehaved when allocation " << nth << " failed";
      return nth;
    }
  }
  ADD_FAILURE() << iRow.name << " did not complete within " << kMostAttempts << " attempts";
  return kMostAttempts;
}

void VEKRunOutOfMemoryCase(const VEKOomCase& iCase) {
  const VEKOomRow& row = std::get<0>(iCase);
  const VEKOomMode mode = std::get<1>(iCase);
  const unsigned points = VEKRunOutOfMemoryRow(row, mode);
  testing::Test::RecordProperty("failure_points", static_cast<int>(points));
  std::cout << "[ OOM      ] " << row.name << ", " << testing::PrintToString(mode) << ": " << points
            << " failure points\n";
}

std::string VEKOutOfMemoryCaseName(const testing::TestParamInfo<VEKOomCase>& iInfo) {
  return std::string(std::get<0>(iInfo.param).name) +
         (std::get<1>(iInfo.param) == VEKOomMode::kBaseObject ? "_BaseObject" : "_Global");
}
