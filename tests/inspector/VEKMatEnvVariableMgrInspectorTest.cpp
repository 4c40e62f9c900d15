// `vekmat env`, run as a child process with a known environment: the known
// variables in order with the values the environment gives them. Values
// that need escaping, that are not UTF-8 or that hold control characters
// still give valid JSON and a table of one line per variable.
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/VEKMatEnvVariableMgrTestNames.h"
#include "support/VEKChildProcess.h"

#ifndef VEKMAT_PATH
#error "VEKMAT_PATH must give the path of the built vekmat"
#endif

namespace {

// A variable set in the child's environment (every other known one is
// unset), with its value as the JSON and as the table show it.
struct SetVariable {
  const char* name;
  const char* value;
  const char* json;
  const char* shown;
};

// An environment and what vekmat says on stderr for its JSON.
struct Environment {
  const char* name;
  std::vector<SetVariable> variables;
  const char* jsonErr;
};

#define FFFD "\xEF\xBF\xBD"

const Environment kEnvironments[] = {
    {"plain",
     {{"MAT_VISU_MODE", "say \"hi\" \\ bye", R"("say \"hi\" \\ bye")", "say \"hi\" \\ bye"},
      {"MAT_OLD_UNDO", "", "\"\"", ""},
      {"MAT_NO_SMART_LOADING", "0", "\"0\"", "0"}},
     ""},
    {"not UTF-8, control characters",
     {{"MAT_VISU_MODE", "caf\xE9 \xFF\n\x1B[31m", "\"caf" FFFD " " FFFD "\\n\\u001b[31m\"",
       "caf\\xe9 \\xff\\n\\x1b[31m"},
      {"MAT_OLD_UNDO", "\xC3\xA9t\xC3\xA9\t!", "\"\xC3\xA9t\xC3\xA9\\t!\"",
       "\xC3\xA9t\xC3\xA9\\t!"}},
     "vekmat: 2 byte sequence(s) that were not valid UTF-8 were written as U+FFFD\n"},
};

// The variable iName of iEnvironment; null when it is unset there.
const SetVariable* Find(const Environment& iEnvironment, const std::string& iName) {
  for (const SetVariable& variable : iEnvironment.variables) {
    if (iName == variable.name) return &variable;
  }
  return nullptr;
}

// Runs `vekmat env` with iArgs in iEnvironment.
VEKChildResult RunVekmatEnv(const Environment& iEnvironment,
                            const std::vector<std::string>& iArgs) {
  VEKEnvironmentChanges changes;
  for (const char* name : vek_env_test::kKnownVariables) changes.emplace_back(name, std::nullopt);
  for (const SetVariable& variable : iEnvironment.variables)
    changes.emplace_back(variable.name, variable.value);
  std::vector<std::string> argv = {VEKMAT_PATH, "env"};
  argv.insert(argv.end(), iArgs.begin(), iArgs.end());
  return VEKRunChild(argv, changes);
}

}  // namespace

TEST(VEKMatEnvVariableMgrInspectorTest, JsonListsTheKnownVariablesInOrder) {
  for (const Environment& environment : kEnvironments) {
    SCOPED_TRACE(environment.name);
    const VEKChildResult run = RunVekmatEnv(environment, {"--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, environment.jsonErr);

    std::string expected = "[";
    for (const char* name : vek_env_test::kKnownVariables) {
      const SetVariable* variable = Find(environment, name);
      const bool defined = variable != nullptr && *variable->value != '\0';
      if (expected.size() > 1) expected += ',';
      expected += std::string("{\"name\":\"") + name +
                  "\",\"value\":" + (variable != nullptr ? variable->json : "\"\"") +
                  ",\"defined\":" + (defined ? "true" : "false") + "}";
    }
    expected += "]\n";
    EXPECT_EQ(run.out, expected);
  }
}

TEST(VEKMatEnvVariableMgrInspectorTest, TableListsTheKnownVariablesAligned) {
  for (const Environment& environment : kEnvironments) {
    SCOPED_TRACE(environment.name);
    const VEKChildResult run = RunVekmatEnv(environment, {});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");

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
      const SetVariable* variable = Find(environment, name);
      const std::string shown = variable != nullptr ? variable->shown : "";
      const std::string defined = variable != nullptr && *variable->value != '\0' ? "yes" : "no";
      EXPECT_EQ(line.rfind(std::string(name) + ' ', 0), 0u) << line;
      EXPECT_EQ(line.compare(definedColumn, defined.size(), defined), 0) << line;
      EXPECT_EQ(line.substr(line.size() - shown.size()), shown) << line;
    }
    std::string rest;
    EXPECT_FALSE(std::getline(lines, rest)) << "unexpected line: " << rest;
  }
}

TEST(VEKMatEnvVariableMgrInspectorTest, UnknownOptionFailsWithUsage) {
  const VEKChildResult run = RunVekmatEnv(kEnvironments[0], {"--jsn"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("vekmat env: unknown option '--jsn'"), std::string::npos) << run.err;
}
