#include "VEKPluginTrial.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <typeinfo>

namespace {

// The first byte of the child's report says what happened; the rest is the
// reason.
constexpr char kLoadedTag = 'L';
constexpr char kRefusedTag = 'R';
constexpr char kThrewTag = 'T';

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

std::string ReadAll(int iFd) {
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(iFd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return text;
    text.append(buffer, static_cast<std::size_t>(n));
  }
}

// The child's report pipe, for its terminate handler; set in the child only.
int gReportFd = -1;

// The child's side: reports on gReportFd and ends the child.
[[noreturn]] void Report(char iTag, const std::string& iReason) {
  WriteAll(gReportFd, std::string(1, iTag) + iReason);
  // _exit: the parent's buffered output and exit handlers are not the child's.
  _exit(0);
}

// Reports the exception that ended the plugin's initialisation.
[[noreturn]] void ReportTermination() {
  std::string reason = "it called std::terminate";
  if (const std::exception_ptr current = std::current_exception()) {
    try {
      std::rethrow_exception(current);
    } catch (const std::exception& exception) {
      reason = "it threw " + CurrentExceptionType() + ": " + exception.what();
    } catch (...) {
      reason = "it threw " + CurrentExceptionType();
    }
  }
  Report(kThrewTag, reason);
}

// Loads the plugin and reports how it went. Never returns.
[[noreturn]] void RunChild(const std::string& iPath, int iFd) {
  gReportFd = iFd;
  std::set_terminate(ReportTermination);
  const int devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (devNull >= 0) dup2(devNull, STDOUT_FILENO);
  if (dlopen(iPath.c_str(), RTLD_NOW | RTLD_LOCAL) != nullptr) Report(kLoadedTag, "");
  const char* error = dlerror();
  Report(kRefusedTag, error != nullptr ? error : "unknown error");
}

}  // namespace

VEKPluginTrial::Outcome VEKPluginTrial::Run(const std::string& iPath, std::string& oReason) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    oReason = std::string("cannot make a pipe: ") + std::strerror(errno);
    return Outcome::kNotRun;
  }
  const pid_t child = fork();
  if (child < 0) {
    oReason = std::string("cannot start a process: ") + std::strerror(errno);
    close(fds[0]);
    close(fds[1]);
    return Outcome::kNotRun;
  }
  if (child == 0) {
    close(fds[0]);
    RunChild(iPath, fds[1]);
  }
  close(fds[1]);
  const std::string report = ReadAll(fds[0]);
  close(fds[0]);
  int status = 0;
  pid_t waited;
  while ((waited = waitpid(child, &status, 0)) < 0 && errno == EINTR) {
  }
  if (waited != child) {
    oReason = std::string("cannot wait for the process: ") + std::strerror(errno);
    return Outcome::kNotRun;
  }
  if (WIFSIGNALED(status)) {
    const int signal = WTERMSIG(status);
    const char* name = strsignal(signal);
    oReason = "it was killed by signal " + std::to_string(signal) +
              (name != nullptr ? std::string(" (") + name + ")" : std::string());
    return Outcome::kFailed;
  }
  const int exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (exitCode != 0 || report.empty()) {
    // The plugin ended the process itself, before the child could report.
    oReason = "it ended the process with exit status " + std::to_string(exitCode);
    return Outcome::kFailed;
  }
  oReason = report.substr(1);
  if (report[0] == kLoadedTag) return Outcome::kLoaded;
  if (report[0] == kRefusedTag) return Outcome::kRefused;
  return Outcome::kFailed;
}
