// The vekmat command line, run as a child process: --version, --help for the
// tool and for each command, usage errors, and a report that cannot be
// written (standard output on a full device), which must fail loudly.
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/VEKChildProcess.h"

#ifndef VEKMAT_PATH
#error "VEKMAT_PATH must give the path of the built vekmat"
#endif
#ifndef VEKMAT_VERSION
#error "VEKMAT_VERSION must give the project version"
#endif

namespace {

// Each test starts the built tool through RunVekmat, which puts the path of the binary in front of
// the given arguments and hands back the exit code and what the tool wrote. The tests expect exit
// code 0 for help and the version, 2 for a refused command line and 1 for a report that could not
// be written. kCommands drives both help tests, so a name added there must appear in the tool's
// own help and must answer --help itself. With iStdoutPath left empty the tests read the report
// from run.out; the last test gives a device instead.
VEKChildResult RunVekmat(const std::vector<std::string>& iArgs,
                         const std::string& iStdoutPath = {}) {
  std::vector<std::string> argv = {VEKMAT_PATH};
  argv.insert(argv.end(), iArgs.begin(), iArgs.end());
  return VEKRunChild(argv, {}, iStdoutPath);
}

const char* const kCommands[] = {"domains", "env", "classes", "services", "check", "catalogs"};

TEST(VEKMatInspectorTest, VersionPrintsTheProjectVersion) {
  const VEKChildResult run = RunVekmat({"--version"});
  EXPECT_EQ(run.exitCode, 0);
  // The literals are joined at compile time, so VEKMAT_VERSION has to be defined as a quoted
  // string.
  EXPECT_EQ(run.out, "vekmat " VEKMAT_VERSION "\n");
  EXPECT_EQ(run.err, "");
}

TEST(VEKMatInspectorTest, HelpOfTheToolListsEveryCommand) {
  for (const char* help : {"--help", "-h", "help"}) {
    SCOPED_TRACE(help);
    const VEKChildResult run = RunVekmat({help});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    // rfind with position 0 can match at the very start or not at all, which makes this a prefix
    // test.
    EXPECT_EQ(run.out.rfind("usage: vekmat <command>", 0), 0u) << run.out;
    // The line break and indent before the name and the blank after it keep a longer word from
    // passing: "environment" in a description does not count as the command env.
    for (const char* command : kCommands)
      EXPECT_NE(run.out.find(std::string("\n  ") + command + ' '), std::string::npos) << command;
  }
}

TEST(VEKMatInspectorTest, HelpOfACommandPrintsItsUsageWhateverTheOtherOptions) {
  for (const char* command : kCommands) {
    // The first list names its type because the loop cannot deduce one from nested braces. In the
    // last list help wins although an unknown option stands before it.
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{"--help"}, {"-h"}, {"--json", "--help"}, {"--bogus", "-h"}}) {
      SCOPED_TRACE(std::string(command) + ' ' + options.front());
      std::vector<std::string> args = {command};
      args.insert(args.end(), options.begin(), options.end());
      const VEKChildResult run = RunVekmat(args);
      EXPECT_EQ(run.exitCode, 0);
      EXPECT_EQ(run.err, "");
      EXPECT_EQ(run.out.rfind(std::string("usage: vekmat ") + command + ' ', 0), 0u) << run.out;
      EXPECT_NE(run.out.find("--json"), std::string::npos) << run.out;
    }
  }
}

TEST(VEKMatInspectorTest, UsageErrorsExitWithTwo) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // Messages start with "vekmat:" until a command is recognised, then with the command's name as
  // well. "--versio" shows that a shortened option is not accepted, and "--load --json" that an
  // option is not taken for the missing path.
  const Case cases[] = {
      {{}, "usage: vekmat <command>"},
      {{"nosuch"}, "vekmat: unknown command 'nosuch'"},
      {{"--versio"}, "vekmat: unknown option '--versio'"},
      {{"--frob"}, "vekmat: unknown option '--frob'"},
      {{"--version", "extra"}, "vekmat: unexpected argument 'extra'"},
      {{"help", "extra"}, "vekmat: unexpected argument 'extra'"},
      {{"domains", "extra"}, "vekmat domains: unexpected argument 'extra'"},
      {{"env", "--", "extra"}, "vekmat env: unexpected argument 'extra'"},
      {{"classes", "--frob"}, "vekmat classes: unknown option '--frob'"},
      {{"services", "--load"}, "vekmat services: --load needs a plugin path"},
      {{"domains", "--load", "--json"},
       "vekmat domains: --load needs a plugin path, not the option '--json'"},

  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const VEKChildResult run = RunVekmat(c.args);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
}

// Every command, its help and the version: whatever the tool reports, a
// report lost on the way out is a failure with a message.
TEST(VEKMatInspectorTest, AReportThatCannotBeWrittenIsAFailure) {
  // Opening this device works but writing to it fails for lack of space. A short report can sit in
  // a buffer until it is flushed, so the error may first show at the very end of the run.
  const char kFull[] = "/dev/full";
  if (access(kFull, W_OK) != 0) GTEST_SKIP() << kFull << " is not available here";
  const std::vector<std::string> invocations[] = {
      {"env"},
      {"env", "--json"},
      {"domains"},
      {"domains", "--json"},
      {"domains", "--wide"},
      {"domains", "--help"},
      {"catalogs"},
      {"check", "--help"},
      {"--help"},
      {"--version"},
  };
  for (const std::vector<std::string>& args : invocations) {
    // The trace shows two arguments at most; a longer invocation would need more here.
    SCOPED_TRACE(args.size() == 1 ? args[0] : args[0] + ' ' + args[1]);
    const VEKChildResult run = RunVekmat(args, kFull);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("vekmat: cannot write the report to standard output: "),
              std::string::npos)
        << run.err;
  }
}

}  // namespace
