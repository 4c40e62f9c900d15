#include "VEKPluginChild.h"

#include <cxxabi.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#if defined(__linux__)
#include <sys/prctl.h>
#endif
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <sstream>
#include <thread>
#include <typeinfo>

#include <VEKSystem/VEKFatalError.h>

#include "VEKProcessSweep.h"

namespace {

// The child's exit status when it reports a failure itself.
constexpr int kVEKChildFailureExit = 125;

// A message is its tag, its payload's length (4 bytes, native order) and
// the payload.
constexpr char kStepTag = 'S';     // fields: the step, then its plugins
constexpr char kEndStepTag = 'E';  // no payload
constexpr char kRecordTag = 'R';   // fields
constexpr char kReportTag = 'O';   // the report; the work is done
constexpr char kFailureTag = 'F';  // why the child is ending

// The assertion of a class name declared twice differently (VEKMetaClass.cpp).
const char kClassClash[] = "AssertionFailed:one declaration per class name";

// The child's end of the pipe; set in the child only.
int gChildFd = -1;

// write may take only part of the text, so the loop carries on from where it stopped. An
// interruption is tried again; another error gives up without a message.
void WriteAll(int iFd, const std::string& iText) {
  const char* data = iText.data();
  std::size_t left = iText.size();
  while (left > 0) {
    const ssize_t n = write(iFd, data, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    data += n;
    left -= static_cast<std::size_t>(n);
  }
}

void Send(char iTag, const std::string& iPayload) {
  // In the parent gChildFd stays -1, so the step and record calls send nothing there.
  if (gChildFd < 0) return;
  std::string message(1, iTag);
  const std::uint32_t length = static_cast<std::uint32_t>(iPayload.size());
  message.append(reinterpret_cast<const char*>(&length), sizeof length);
  message += iPayload;
  WriteAll(gChildFd, message);
}

// Fields as "LENGTH:BYTES" one after the other, so that a field may hold any byte.
std::string Encode(const std::vector<std::string>& iFields) {
  std::string encoded;
  for (const std::string& field : iFields) encoded += std::to_string(field.size()) + ':' + field;
  return encoded;
}

std::vector<std::string> Decode(const std::string& iEncoded) {
  std::vector<std::string> fields;
  std::size_t at = 0;
  while (at < iEncoded.size()) {
    const std::size_t colon = iEncoded.find(':', at);
    if (colon == std::string::npos) break;
    // strtoul stops at the colon. In "4:load2:ab" it reads 4, takes "load" and goes on at index 6,
    // where it reads 2 and takes "ab".
    const std::size_t length = std::strtoul(iEncoded.c_str() + at, nullptr, 10);
    // Compared by subtraction, so that a huge length cannot wrap round; a field cut short ends the
    // list with those before it.
    if (length > iEncoded.size() - colon - 1) break;
    fields.push_back(iEncoded.substr(colon + 1, length));
    at = colon + 1 + length;
  }
  return fields;
}

[[noreturn]] void Fail(const std::string& iReason) {
  Send(kFailureTag, iReason);
  // _exit: the parent's buffered output and exit handlers are not the child's.
  _exit(kVEKChildFailureExit);
}

// The readable name of the exception being handled.
std::string CurrentExceptionType() {
  const std::type_info* type = abi::__cxa_current_exception_type();
  if (type == nullptr) return "an exception";
  int status = 0;
  char* demangled = abi::__cxa_demangle(type->name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled != nullptr ? demangled : type->name();
  std::free(demangled);
  return name;
}

[[noreturn]] void ReportTermination() {
  std::string reason = "it called std::terminate";
  if (const std::exception_ptr current = std::current_exception()) {
    try {
      // Throwing it again gives access to its type and, for a std::exception, its what() text.
      std::rethrow_exception(current);
    } catch (const std::exception& exception) {
      reason = "it threw " + CurrentExceptionType() + ": " + exception.what();
    } catch (...) {
      reason = "it threw " + CurrentExceptionType();
    }
  }
  Fail(reason);
}

// A fatal error would abort the child: its report is the failure. A class
// name declared a second time differently is said as such.
void ReportFatalError(const char* iAssertion, const char*, int) {
  const std::string assertion = iAssertion != nullptr ? iAssertion : "";
  if (assertion.rfind(kClassClash, 0) == 0) {
    std::string details = assertion.substr(sizeof kClassClash - 1);
    // Strips the wrapper: " (Foo)" has 6 characters, and the 3 from index 2 on give "Foo".
    if (details.size() >= 3 && details.compare(0, 2, " (") == 0 && details.back() == ')')
      details = details.substr(2, details.size() - 3);
    Fail("class name clash: " + details);
  }
  Fail("a fatal error of the platform: " + assertion);
}

[[noreturn]] void RunChild(const VEKPluginChild::Work& iWork, int iFd) {
  // Set first, since Send drops everything while it is -1 and both handlers below report through
  // Send.
  gChildFd = iFd;
  std::set_terminate(ReportTermination);
  VEKSetFatalErrorHandler(ReportFatalError);
  const int devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (devNull >= 0) dup2(devNull, STDOUT_FILENO);
  std::ostringstream report;
  // The report is gathered in memory and sent whole after the work returns, so work that dies
  // midway leaves no partial report.
  const int exitCode = iWork(report);
  Send(kReportTag, report.str());
  std::fflush(stderr);
  _exit(exitCode);
}

std::string Describe(int iStatus) {
  if (WIFSIGNALED(iStatus)) {
    const int signal = WTERMSIG(iStatus);
    const char* name = strsignal(signal);
    return "it was killed by signal " + std::to_string(signal) +
           (name != nullptr ? std::string(" (") + name + ")" : std::string());
  }
  return "it ended the process with exit status " +
         std::to_string(WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : -1);
}

enum class Taken { kNone, kRecords, kStepChange, kGarbled };

// The largest message the child sends (a report or a record).
constexpr std::uint32_t kMaxMessageBytes = std::uint32_t{256} << 20;

// Takes the complete messages off the front of ioBuffer into ioOutcome;
// answers whether one of them began or ended a step, or whether the pipe
// holds what is no message (a plugin wrote into it).
Taken TakeMessages(std::string& ioBuffer, VEKPluginChild::Outcome& ioOutcome, bool& oReported,
                   std::string& oFailure) {
  Taken taken = Taken::kNone;
  constexpr std::size_t kHead = 1 + sizeof(std::uint32_t);
  while (ioBuffer.size() >= 1) {
    const char tag = ioBuffer[0];
    if (tag != kStepTag && tag != kEndStepTag && tag != kRecordTag && tag != kReportTag &&
        tag != kFailureTag)
      return Taken::kGarbled;
    if (ioBuffer.size() < kHead) break;
    std::uint32_t length = 0;
    std::memcpy(&length, ioBuffer.data() + 1, sizeof length);
    if (length > kMaxMessageBytes || (tag == kEndStepTag && length != 0)) return Taken::kGarbled;
    if (ioBuffer.size() - kHead < length) break;
    const std::string payload = ioBuffer.substr(kHead, length);
    ioBuffer.erase(0, kHead + length);
    if (taken == Taken::kNone) taken = Taken::kRecords;
    if (tag == kStepTag) {
      std::vector<std::string> fields = Decode(payload);
      ioOutcome.step = fields.empty() ? std::string() : fields.front();
      ioOutcome.plugins.assign(fields.size() > 1 ? fields.begin() + 1 : fields.end(), fields.end());
      taken = Taken::kStepChange;
    } else if (tag == kEndStepTag) {
      ioOutcome.step.clear();
      taken = Taken::kStepChange;
    } else if (tag == kRecordTag) {
      ioOutcome.records.push_back({ioOutcome.plugins, Decode(payload)});
    } else if (tag == kReportTag) {
      ioOutcome.report = payload;
      oReported = true;
      break;
    } else if (tag == kFailureTag) {
      oFailure = payload.empty() ? std::string("it reported a failure") : payload;
      break;
    }
  }
  return taken;
}

// The child's process group while Run waits for it, for the signal handlers.
volatile sig_atomic_t gChildGroup = 0;

// The user's interrupt reaches the inspector's group only: the child's group
// is ended with it before the inspector goes the way the signal asks.
void EndChildGroupAndExit(int iSignal) {
  if (gChildGroup > 0) kill(-static_cast<pid_t>(gChildGroup), SIGKILL);
  signal(iSignal, SIG_DFL);
  raise(iSignal);
}

// The signals that end the inspector and would otherwise leave the child's
// group running. They are blocked from before the fork until the handler
// that forwards them is in place, so that none arriving in between is lost;
// the former handlers and mask come back when the wait is over.
class EndingSignals {
 public:
  EndingSignals() {
    sigemptyset(&_blocked);
    for (const int signal : kSignals) sigaddset(&_blocked, signal);
    sigprocmask(SIG_BLOCK, &_blocked, &_formerMask);
  }
  ~EndingSignals() {
    if (_forwarding) {
      for (std::size_t i = 0; i < kCount; ++i) sigaction(kSignals[i], &_former[i], nullptr);
      gChildGroup = 0;
    }
    sigprocmask(SIG_SETMASK, &_formerMask, nullptr);
  }
  EndingSignals(const EndingSignals&) = delete;
  EndingSignals& operator=(const EndingSignals&) = delete;

  // In the parent: from now on they end iGroup first.
  void Forward(pid_t iGroup) {
    gChildGroup = iGroup;
    struct sigaction action {};
    action.sa_handler = &EndChildGroupAndExit;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < kCount; ++i) sigaction(kSignals[i], &action, &_former[i]);
    _forwarding = true;
    sigprocmask(SIG_SETMASK, &_formerMask, nullptr);
  }
  // In the child: they act as they did before.
  void RestoreInChild() const { sigprocmask(SIG_SETMASK, &_formerMask, nullptr); }

 private:
  static constexpr std::size_t kCount = 4;
  static constexpr int kSignals[kCount] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
  sigset_t _blocked;
  sigset_t _formerMask;
  struct sigaction _former[kCount];
  bool _forwarding = false;
};

// Makes this process adopt the orphans among its descendants (Linux's child
// subreaper). Elsewhere it does nothing: a daemon that left the child's
// group is then not found.
void AdoptOrphans(bool iAdopt) noexcept {
#if defined(__linux__)
  prctl(PR_SET_CHILD_SUBREAPER, iAdopt ? 1 : 0);
#else
  static_cast<void>(iAdopt);
#endif
}

// Orphans of the child's processes come to the inspector while it waits, so
// that a daemon that left the child's group is still found.
class AdoptingOrphans {
 public:
  AdoptingOrphans() { AdoptOrphans(true); }
  ~AdoptingOrphans() { AdoptOrphans(false); }
  AdoptingOrphans(const AdoptingOrphans&) = delete;
  AdoptingOrphans& operator=(const AdoptingOrphans&) = delete;
};

}  // namespace

VEKPluginChild::Outcome VEKPluginChild::Run(const Work& iWork, int iTimeoutSeconds, int iSteps) {
  Outcome outcome;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    outcome.reason = std::string("cannot make a pipe: ") + std::strerror(errno);
    return outcome;
  }
  const AdoptingOrphans adopting;
  EndingSignals endingSignals;
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) {
    outcome.reason = std::string("cannot start a process: ") + std::strerror(errno);
    close(fds[0]);
    close(fds[1]);
    return outcome;
  }
  if (child == 0) {
    close(fds[0]);
    setpgid(0, 0);
    AdoptOrphans(true);
    endingSignals.RestoreInChild();
    RunChild(iWork, fds[1]);
  }
  // Both sides set the group, so that it is in place whichever runs first.
  setpgid(child, child);
  endingSignals.Forward(child);
  close(fds[1]);

  // Each step has the time limit; the start of a step or the end of one
  // starts it again, but never past the limit of the whole work: as many
  // limits as the work has steps, and one for the work between them. What a
  // plugin writes into the pipe can therefore not keep the child alive.
  using Clock = std::chrono::steady_clock;
  const auto limit = std::chrono::seconds(iTimeoutSeconds);
  const auto start = Clock::now();
  const auto wholeDeadline = start + limit * (std::max(iSteps, 0) + 1);
  auto deadline = std::min(start + limit, wholeDeadline);
  std::string buffer;
  bool reported = false;
  bool timedOut = false;
  bool garbled = false;
  std::string failure;
  const auto millisecondsLeft = [&] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  };
  while (!reported && failure.empty()) {
    const auto left = millisecondsLeft();
    if (left <= 0) {
      timedOut = true;
      break;
    }
    pollfd entry{fds[0], POLLIN, 0};
    const int ready = poll(&entry, 1, static_cast<int>(std::min<long long>(left, 1000)));
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0) continue;
    char chunk[4096];
    const ssize_t n = read(fds[0], chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    buffer.append(chunk, static_cast<std::size_t>(n));
    const Taken taken = TakeMessages(buffer, outcome, reported, failure);
    if (taken == Taken::kGarbled) {
      garbled = true;
      break;
    }
    if (taken == Taken::kStepChange) deadline = std::min(Clock::now() + limit, wholeDeadline);
  }
  close(fds[0]);

  // The child has ended, or closed its pipe, or must end: it is waited for
  // within the same limit, whatever it does after closing its pipe.
  int status = 0;
  bool ended = false;
  while (!timedOut && !garbled) {
    siginfo_t info{};
    if (waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
        info.si_pid == child) {
      ended = true;
      break;
    }
    if (millisecondsLeft() <= 0) {
      timedOut = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (!ended) kill(-child, SIGKILL);
  // Whatever else the child's processes left running is ended now, on every
  // way out; the child's own exit status is kept until then, so that its
  // process group cannot be taken by another process meanwhile.
  outcome.leftProcesses = VEKProcessSweep::EndAll(getpid(), child);
  pid_t waited;
  while ((waited = waitpid(child, &status, 0)) < 0 && errno == EINTR) {
  }
  if (timedOut) {
    outcome.end = End::kTimedOut;
    return outcome;
  }
  if (garbled) {
    outcome.end = End::kFailed;
    outcome.reason = "it wrote bytes that are no message into the inspector's pipe";
    return outcome;
  }
  if (waited != child) {
    outcome.reason = std::string("cannot wait for the process: ") + std::strerror(errno);
    return outcome;
  }
  if (reported && WIFEXITED(status)) {
    outcome.end = End::kFinished;
    outcome.exitCode = WEXITSTATUS(status);
    return outcome;
  }
  outcome.end = End::kFailed;
  outcome.reason = failure.empty() ? Describe(status) : failure;
  return outcome;
}

std::vector<std::string> VEKPluginChild::EndLeftProcesses() {
  return VEKProcessSweep::EndAll(getpid(), getpgrp());
}

void VEKPluginChild::BeginStep(const std::string& iStep, const std::vector<std::string>& iPlugins) {
  std::vector<std::string> fields = {iStep};
  fields.insert(fields.end(), iPlugins.begin(), iPlugins.end());
  Send(kStepTag, Encode(fields));
}

void VEKPluginChild::EndStep() { Send(kEndStepTag, std::string()); }

void VEKPluginChild::Record(const std::vector<std::string>& iFields) {
  Send(kRecordTag, Encode(iFields));
}

std::string VEKPluginChild::Naming(const std::vector<std::string>& iPlugins) {
  std::string names;
  for (const std::string& plugin : iPlugins) names += (names.empty() ? "'" : ", '") + plugin + "'";
  // An empty list gives "plugins " with no name after it.
  return (iPlugins.size() == 1 ? "plugin " : "plugins ") + names;
}
