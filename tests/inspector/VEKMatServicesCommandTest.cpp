// `vekmat services`, run as a child process with and without the example
// service provider, compared as exact JSON; and its usage errors.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/VEKChildProcess.h"

#ifndef VEKMAT_PATH
#error "VEKMAT_PATH must give the path of the built vekmat"
#endif
#ifndef VEK_SAMPLE_SERVICES_PATH
#error "VEK_SAMPLE_SERVICES_PATH must give the path of the built example provider"
#endif

namespace {

// Runs the services command and checks both forms of its report. For JSON, ExpectedJson builds the
// complete text from a list of thirteen services, and the test compares it with a run without the
// provider and a run with it. For the table, the output is split into words and selected rows are
// compared, so column widths do not matter there. A change to the services, their order or their
// functions must be made in ExpectedJson and, for the rows it picks, in the table test too.
VEKChildResult RunServices(const std::vector<std::string>& iArgs) {
  std::vector<std::string> argv = {VEKMAT_PATH, "services"};
  argv.insert(argv.end(), iArgs.begin(), iArgs.end());
  return VEKRunChild(argv);
}

// Both prefixes are part of the function names as the report prints them, in JSON and in the table
// alike.
const char kPT[] = "VEKMaterialProtectedTools::";
const char kMT[] = "VEKMaterialTools::";

// Joins the items into a JSON array without blanks: a and b give ["a","b"], an empty list gives
// []. Nothing is escaped, so the items must contain no quotes, backslashes or control characters.
std::string Quoted(const std::vector<const char*>& iItems, const char* iPrefix = "") {
  std::string json = "[";
  for (std::size_t i = 0; i < iItems.size(); ++i)
    json += (i > 0 ? ",\"" : "\"") + std::string(iPrefix) + iItems[i] + "\"";
  return json + "]";
}

// The report with the example provider loaded or not: the services it
// provides answer exactly the interface they are asked for.
std::string ExpectedJson(bool iWithProvider) {
  // One service as the report describes it. asks serves twice, as the interfaces asked for and,
  // when the service is present, as the answers. provided marks what the example provider adds.
  struct Row {
    const char* name;
    const char* kind;
    std::vector<const char*> asks;
    std::vector<std::string> functions;
    bool provided;
  };
  const std::string pt = kPT;
  const std::string mt = kMT;
  // The order of the rows, and of the names inside each row, is part of the exact comparison. Two
  // rows are marked as provided, one component and one late type, so both kinds are seen present
  // and absent.
  const std::vector<Row> rows = {
      {"VEKMatVisuServices", "component", {"VEKIMatVisuServices"},
       {pt + "ComputeMaterialLayer", pt + "ComputeStickerLayerForVisu", pt + "FlattenMaterialLayer"},
       false},
      {"VEKMatDomainServices", "component", {"VEKIMaterialDomainServices"},
       {pt + "GetDomain", pt + "GetRootFeature", mt + "GetDomain", mt + "GetDomainInstance"},
       false},
      {"VEKMatVisuRefreshManager", "component", {"VEKIMatVisuRefreshManager"},
       {pt + "GetVisuRefreshManager", pt + "IsInMatTransaction", pt + "IsSwitchEngineStarted"},
       true},
      {"VEKMatNavigationBridge", "component", {"VEKIMatNavigationBridge"},
       {mt + "RemoveMaterials"}, false},
      {"VEKMatVisuManager", "component", {"VEKIMatVisuManager"}, {pt + "GetVisuManager"}, false},
      {"VEKMRCFactory", "component",
       {"VEKIMaterialProtectedFactory", "VEKIMaterialVectorFactory", "VEKIMaterialReferenceFactory"},
       {pt + "GetMatProtectedFactory", pt + "GetMaterialVectorFactory", mt + "GetMaterialFactory"},
       false},
      {"VEKMRCImportFactory", "component", {"VEKIMatImportFactory"}, {pt + "GetMatImportFactory"},
       false},
      {"VEKMatFBDIFactory", "component", {"VEKIMatFBDIFactory"}, {pt + "GetMatFBDIFactory"}, false},
      {"VEKMatMRUManager", "component", {"VEKIMatMRUManager"}, {pt + "GetMRUManager"}, false},
      {"VEKDecalReferenceFactory", "component", {"VEKIDecalReferenceFactory"},
       {pt + "GetDecalFactory"}, false},
      {"VEKMatCnxUndoRedoServices", "component", {"VEKIMatCnxUndoRedoServices"},
       {pt + "GetMatCnxUndoRedoServices"}, false},
      {"VEKMatDecalCnxUndoRedoServices", "component", {"VEKIMatDecalCnxUndoRedoServices"},
       {pt + "GetMatDecalCnxUndoRedoServices"}, false},
      {"VEKMatPaletteServices", "lateType", {"VEKIMatPaletteServices"},
       {pt + "KillMaterialPalette", pt + "ScanCoreMaterials"}, true},
  };
  std::ostringstream json;
  json << '[';
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    // A provided service still counts as absent when the provider is not loaded.
    // VEKMatPaletteServices then gives "present":false and "answers":[], while its asks and
    // functions stay the same.
    const bool present = iWithProvider && row.provided;
    std::vector<const char*> functions;
    // The pointers borrow from the strings in rows, which stay unchanged until the function
    // returns.
    for (const std::string& function : row.functions) functions.push_back(function.c_str());
    json << (i > 0 ? "," : "") << "{\"name\":\"" << row.name << "\",\"kind\":\"" << row.kind
         << "\",\"present\":" << (present ? "true" : "false") << ",\"asks\":" << Quoted(row.asks)
         << ",\"answers\":" << (present ? Quoted(row.asks) : "[]")
         << ",\"functions\":" << Quoted(functions) << '}';
  }
  json << "]\n";
  return json.str();
}

TEST(VEKMatServicesCommandTest, JsonWithoutAndWithTheExampleProvider) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    bool withProvider;
  };
  // The run without the provider must still list every service and exit with 0: an absent service
  // is a finding, not an error.
  const Case cases[] = {
      {"without", {"--json"}, false},
      {"with", {"--load", VEK_SAMPLE_SERVICES_PATH, "--json"}, true},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    const VEKChildResult result = RunServices(row.args);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, ExpectedJson(row.withProvider));
  }
}

TEST(VEKMatServicesCommandTest, TableHasOneRowPerServiceAndUsageErrorsExitTwo) {
  // Without --json the command prints its table.
  const VEKChildResult table = RunServices({"--load", VEK_SAMPLE_SERVICES_PATH});
  EXPECT_EQ(table.exitCode, 0) << table.err;
  // The words of each line: name, kind, present, answers, functions.
  std::istringstream lines(table.out);
  std::vector<std::vector<std::string>> rows;
  // Splitting at blanks works because no cell may be empty or contain a blank: missing answers
  // show as "-", and function names are joined by commas alone.
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    // The row is added before its words are read, so a blank line would count as a row and fail
    // the size check.
    rows.emplace_back();
    for (std::string word; words >> word;) rows.back().push_back(word);
  }
  // One heading and thirteen services. This has to stop the test on failure, because the checks
  // below index up to rows[13] and would read past the end.
  ASSERT_EQ(rows.size(), 14u);
  // The extra parentheses keep the preprocessor from splitting the braced list into macro
  // arguments at its commas.
  EXPECT_EQ(rows[0], (std::vector<std::string>{"NAME", "KIND", "PRESENT", "ANSWERS", "FUNCTIONS"}));
  EXPECT_EQ(rows[1], (std::vector<std::string>{"VEKMatVisuServices", "component", "no", "-",
                                               std::string(kPT) + "ComputeMaterialLayer," + kPT +
                                                   "ComputeStickerLayerForVisu," + kPT +
                                                   "FlattenMaterialLayer"}));
  // The third service is one the provider adds, so its answers column names the interface instead
  // of "-".
  EXPECT_EQ(rows[3], (std::vector<std::string>{"VEKMatVisuRefreshManager", "component", "yes",
                                               "VEKIMatVisuRefreshManager",
                                               std::string(kPT) + "GetVisuRefreshManager," + kPT +
                                                   "IsInMatTransaction," + kPT +
                                                   "IsSwitchEngineStarted"}));
  EXPECT_EQ(rows[13], (std::vector<std::string>{"VEKMatPaletteServices", "lateType", "yes",
                                                "VEKIMatPaletteServices",
                                                std::string(kPT) + "KillMaterialPalette," + kPT +
                                                    "ScanCoreMaterials"}));

  struct Case {
    std::vector<std::string> args;
    int exitCode;
    const char* message;
  };
  // A mistake in the command line exits with 2; a well-formed command whose plugin cannot be
  // loaded exits with 1.
  const Case cases[] = {
      {{"--load"}, 2, "--load needs a plugin path"},
      {{"--yaml"}, 2, "unknown option '--yaml'"},
      {{"--load", "/nonexistent/libNothing.so"}, 1, "cannot load plugin '/nonexistent/libNothing.so'"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.message);
    const VEKChildResult result = RunServices(row.args);
    EXPECT_EQ(result.exitCode, row.exitCode);
    EXPECT_NE(result.err.find(row.message), std::string::npos) << result.err;
    // Standard output must stay empty after a failed load too, so that a caller does not take part
    // of a report for a result.
    EXPECT_EQ(result.out, "");
  }
}

}  // namespace
