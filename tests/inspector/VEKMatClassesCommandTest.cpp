// `vekmat classes`, run as a child process: the exact JSON of what the
// library declares, the table, the help text and a usage error.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/VEKChildProcess.h"

#ifndef VEKMAT_PATH
#error "VEKMAT_PATH must give the path of the built vekmat"
#endif

namespace {

// Starts the built tool with its classes subcommand and checks what the child process gives back.
// Both tests go through this helper, which puts the program path and the subcommand ahead of the
// caller's arguments and returns exit code, stdout and stderr in one result. The JSON test
// compares the whole of stdout, so order and spacing count, while the table test looks for pieces
// of text in the two streams.
VEKChildResult RunClasses(const std::vector<std::string>& iArgs) {
  std::vector<std::string> argv = {VEKMAT_PATH, "classes"};
  argv.insert(argv.end(), iArgs.begin(), iArgs.end());
  return VEKRunChild(argv);
}

TEST(VEKMatClassesCommand, JsonListsEveryClassAndDictionaryEntry) {
  const VEKChildResult result = RunClasses({"--json"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.err, "");
  // Base chains run from the nearest base outwards. The three classes that use this one sit
  // directly below VEKAppliedMatNotif, so their chain is its own chain with its name put in front.
  const std::string notifChain = "\"VEKAppliedMatNotif\",\"VEKNotification\",\"VEKBaseUnknown\"";
  // Ends with the closing brace of a class object, so each piece below only has to open one.
  const std::string tail = "\"framework\":\"VEKMatInterfaces\",\"lateType\":\"VEKNull\"}";
  const std::string expected =
      "{\"classes\":["
      "{\"name\":\"VEKAppliedMatNotif\",\"baseChain\":[\"VEKNotification\",\"VEKBaseUnknown\"]," +
      tail + ",{\"name\":\"VEKAppMatAddNotif\",\"baseChain\":[" + notifChain + "]," + tail +
      ",{\"name\":\"VEKAppMatChangeNotif\",\"baseChain\":[" + notifChain + "]," + tail +
      ",{\"name\":\"VEKAppMatRemoveNotif\",\"baseChain\":[" + notifChain + "]," + tail +
      ",{\"name\":\"VEKMatBagNLSInfo\",\"baseChain\":[\"VEKIOmbLifeCycleOwnerNLSInfo\","
      "\"VEKBaseUnknown\"]," +
      tail +
      "],\"dictionaryEntries\":["
      "{\"lateType\":\"VEKMatBagNLSInfo\",\"interface\":\"VEKIOmbLifeCycleOwnerNLSInfo\","
      "\"implementation\":\"VEKMatBagNLSInfo\"}]}\n";
  EXPECT_EQ(result.out, expected);
}

TEST(VEKMatClassesCommand, TableHelpAndUsageError) {
  const struct {
    const char* name;
    std::vector<std::string> args;
    int exitCode;
    // Text to be found somewhere in stdout. The newline that ends the table rows also pins where
    // the row stops.
    const char* inOut;
    const char* inErr;
  } kCases[] = {
      {"table",
       {},
       0,
       "VEKAppMatRemoveNotif  VEKMatInterfaces  VEKNull    "
       "VEKAppliedMatNotif > VEKNotification > VEKBaseUnknown\n",
       ""},
      {"dictionary table",
       {},
       0,
       "VEKMatBagNLSInfo  VEKIOmbLifeCycleOwnerNLSInfo  VEKMatBagNLSInfo\n",
       ""},
      {"help", {"--help"}, 0, "usage: vekmat classes [--json]", ""},
      {"unknown option", {"--all"}, 2, "", "unknown option '--all'"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const VEKChildResult result = RunClasses(c.args);
    EXPECT_EQ(result.exitCode, c.exitCode);
    EXPECT_NE(result.out.find(c.inOut), std::string::npos) << result.out;
    EXPECT_NE(result.err.find(c.inErr), std::string::npos) << result.err;
  }
}

}  // namespace
