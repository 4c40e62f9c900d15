// `vekmat env`, run as a child process with a known environment: the known
// variables in order with the values the environment gives them.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "VEKMatEnvVariableMgrTestNames.h"

#ifndef VEKMAT_PATH
#error "VEKMAT_PATH must give the path of the built vekmat"
#endif

extern char** environ;

namespace {

struct RunResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

std::string ReadAll(int iFd) {
  std::string text;
  char buffer[4096];
  lseek(iFd, 0, SEEK_SET);
  for (ssize_t n; (n = read(iFd, buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<std::size_t>(n));
  return text;
}

// An unlinked temporary file, closed when the holder goes.
class TempFile {
 public:
  TempFile() {
    char path[] = "/tmp/vekmat-env-test-XXXXXX";
    _fd = mkstemp(path);
    if (_fd >= 0) unlink(path);
  }
  ~TempFile() {
    if (_fd >= 0) close(_fd);
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  int Fd() const { return _fd; }

 private:
  int _fd;
};

// Runs `vekmat env` with iArgs in this process's environment, without a shell.
RunResult RunVekmatEnv(const std::vector<std::string>& iArgs) {
  RunResult result;
  TempFile out;
  TempFile err;
  if (out.Fd() < 0 || err.Fd() < 0) {
    ADD_FAILURE() << "cannot create temporary files";
    return result;
  }
  std::vector<std::string> args = {VEKMAT_PATH, "env"};
  args.insert(args.end(), iArgs.begin(), iArgs.end());
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(&arg[0]);
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out.Fd(), STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err.Fd(), STDERR_FILENO);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, VEKMAT_PATH, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    ADD_FAILURE() << "cannot run " << VEKMAT_PATH << ": error " << spawned;
    return result;
  }
  int status = 0;
  if (waitpid(child, &status, 0) == child && WIFEXITED(status))
    result.exitCode = WEXITSTATUS(status);
  result.out = ReadAll(out.Fd());
  result.err = ReadAll(err.Fd());
  return result;
}

class VEKMatEnvVariableMgrInspectorTest : public testing::Test {
 protected:
  // Every known variable unset except these; the text of kQuoted needs JSON
  // escaping.
  static constexpr const char* kQuoted = "MAT_VISU_MODE";
  static constexpr const char* kQuotedValue = "say \"hi\" \\ bye";
  static constexpr const char* kEmpty = "MAT_OLD_UNDO";
  static constexpr const char* kZero = "MAT_NO_SMART_LOADING";

  void SetUp() override {
    for (const char* name : vek_env_test::kKnownVariables) unsetenv(name);
    setenv(kQuoted, kQuotedValue, 1);
    setenv(kEmpty, "", 1);
    setenv(kZero, "0", 1);
  }

  // The value the environment gives each known name.
  static std::string ValueOf(const std::string& iName) {
    const char* const value = std::getenv(iName.c_str());
    return value != nullptr ? value : "";
  }
};

}  // namespace

TEST_F(VEKMatEnvVariableMgrInspectorTest, JsonListsTheKnownVariablesInOrder) {
  const RunResult run = RunVekmatEnv({"--json"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");

  std::string expected = "[";
  for (const char* name : vek_env_test::kKnownVariables) {
    const std::string value = ValueOf(name);
    const std::string quoted =
        value == kQuotedValue ? R"("say \"hi\" \\ bye")" : "\"" + value + "\"";
    if (expected.size() > 1) expected += ',';
    expected += std::string("{\"name\":\"") + name + "\",\"value\":" + quoted +
                ",\"defined\":" + (value.empty() ? "false" : "true") + "}";
  }
  expected += "]\n";
  EXPECT_EQ(run.out, expected);
}

TEST_F(VEKMatEnvVariableMgrInspectorTest, TableListsTheKnownVariablesAligned) {
  const RunResult run = RunVekmatEnv({});
  ASSERT_EQ(run.exitCode, 0) << run.err;

  std::istringstream lines(run.out);
  std::string header;
  std::getline(lines, header);
  const std::size_t definedColumn = header.find("DEFINED");
  ASSERT_EQ(header.rfind("NAME", 0), 0u) << header;
  ASSERT_NE(definedColumn, std::string::npos) << header;
  for (const char* name : vek_env_test::kKnownVariables) {
    SCOPED_TRACE(name);
    std::string line;
    ASSERT_TRUE(std::getline(lines, line));
    const std::string value = ValueOf(name);
    const std::string defined = value.empty() ? "no" : "yes";
    EXPECT_EQ(line.rfind(std::string(name) + ' ', 0), 0u) << line;
    EXPECT_EQ(line.compare(definedColumn, defined.size(), defined), 0) << line;
    EXPECT_EQ(line.substr(line.size() - value.size()), value) << line;
  }
  std::string rest;
  EXPECT_FALSE(std::getline(lines, rest)) << "unexpected line: " << rest;
}

TEST_F(VEKMatEnvVariableMgrInspectorTest, UnknownOptionFailsWithUsage) {
  const RunResult run = RunVekmatEnv({"--jsn"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("vekmat env: unknown option '--jsn'"), std::string::npos) << run.err;
}
