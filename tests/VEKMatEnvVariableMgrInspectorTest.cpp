// `vekmat env`, run as a child process with a known environment: the known
// variables in order with the values the environment gives them.
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "VEKMatEnvVariableMgrTestNames.h"
#include "support/VEKChildProcess.h"

#ifndef VEKMAT_PATH
#error "VEKMAT_PATH must give the path of the built vekmat"
#endif

namespace {

// In the child's environment every known variable is unset except these; the
// text of kQuoted needs JSON escaping.
constexpr const char* kQuoted = "MAT_VISU_MODE";
constexpr const char* kQuotedValue = "say \"hi\" \\ bye";
struct SetVariable {
  const char* name;
  const char* value;
};
constexpr SetVariable kSetVariables[] = {
    {kQuoted, kQuotedValue},
    {"MAT_OLD_UNDO", ""},
    {"MAT_NO_SMART_LOADING", "0"},
};

// The value the child's environment gives iName, empty when it is unset.
std::string ValueOf(const std::string& iName) {
  for (const SetVariable& variable : kSetVariables) {
    if (iName == variable.name) return variable.value;
  }
  return "";
}

// Runs `vekmat env` with iArgs in that environment.
VEKChildResult RunVekmatEnv(const std::vector<std::string>& iArgs) {
  VEKEnvironmentChanges changes;
  for (const char* name : vek_env_test::kKnownVariables) changes.emplace_back(name, std::nullopt);
  for (const SetVariable& variable : kSetVariables)
    changes.emplace_back(variable.name, variable.value);
  std::vector<std::string> argv = {VEKMAT_PATH, "env"};
  argv.insert(argv.end(), iArgs.begin(), iArgs.end());
  return VEKRunChild(argv, changes);
}

}  // namespace

TEST(VEKMatEnvVariableMgrInspectorTest, JsonListsTheKnownVariablesInOrder) {
  const VEKChildResult run = RunVekmatEnv({"--json"});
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

TEST(VEKMatEnvVariableMgrInspectorTest, TableListsTheKnownVariablesAligned) {
  const VEKChildResult run = RunVekmatEnv({});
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

TEST(VEKMatEnvVariableMgrInspectorTest, UnknownOptionFailsWithUsage) {
  const VEKChildResult run = RunVekmatEnv({"--jsn"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("vekmat env: unknown option '--jsn'"), std::string::npos) << run.err;
}
