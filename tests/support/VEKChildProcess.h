// Runs a program as a child process, without a shell, and hands back its exit
// code and what it wrote on stdout and stderr: for the suites that drive a
// command-line tool end to end. The child's environment is this process's,
// read when the child starts, with the caller's changes applied; nothing in
// this process's own environment changes. Calls from several threads are safe
// as long as no thread changes this process's environment meanwhile.
#ifndef TESTS_SUPPORT_VEKCHILDPROCESS_H
#define TESTS_SUPPORT_VEKCHILDPROCESS_H

#include <optional>
#include <string>
#include <utility>
#include <vector>

// What a child left behind. exitCode is -1 when the child could not be run or
// did not exit normally (a signal ended it).
struct VEKChildResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Changes to the child's environment, applied in order: a name with a value is
// set to it, a name without one is removed.
using VEKEnvironmentChanges = std::vector<std::pair<std::string, std::optional<std::string>>>;

// Runs iArgv[0] (a path, not searched for in PATH) with iArgv as its arguments
// and waits for it. When iStdoutPath is not empty, the child's standard output
// is that file, opened for writing (/dev/full, say), and out stays empty. When
// the temporary files for the two streams cannot be made or the program cannot
// be started, the running test fails and the result holds exitCode -1 and
// empty streams.
VEKChildResult VEKRunChild(const std::vector<std::string>& iArgv,
                           const VEKEnvironmentChanges& iEnvironmentChanges = {},
                           const std::string& iStdoutPath = {});

#endif  // TESTS_SUPPORT_VEKCHILDPROCESS_H
