// `vekmat check` on the example plugins, which pass clean, and on plugins
// with one fault each, which it must report as an error (exit 1) or a
// warning (exit 0); its usage errors. Also the time limit of every command
// that loads plugins, and that a plugin's start-up code runs once.
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/VEKChildProcess.h"

#if !defined(VEKMAT_PATH) || !defined(VEK_CHECK_PLUGIN_DIR) || !defined(VEK_HANGING_PLUGIN_PATH)
#error "the paths of vekmat and of the test plugins must be given"
#endif

namespace {

// iArgs begins with the subcommand, since the tests here run check, domains and services through
// the same helper.
VEKChildResult RunVekmat(const std::vector<std::string>& iArgs,
                         const VEKEnvironmentChanges& iEnvironment = {}) {
  std::vector<std::string> argv = {VEKMAT_PATH};
  argv.insert(argv.end(), iArgs.begin(), iArgs.end());
  return VEKRunChild(argv, iEnvironment);
}

std::string CheckPlugin(const std::string& iName) {
  return std::string(VEK_CHECK_PLUGIN_DIR) + "/libVEKCheckPlugin_" + iName + ".so";
}

// The search resumes one character after each hit, not after its end, so overlapping hits count as
// well: "aa" is found twice in "aaa". The tests use it to tell a message given once from one that
// is repeated.
size_t Count(const std::string& iText, const std::string& iPart) {
  size_t count = 0;
  for (size_t at = iText.find(iPart); at != std::string::npos; at = iText.find(iPart, at + 1))
    ++count;
  return count;
}

#if defined(VEK_SAMPLE_PLUGIN_PATH) && defined(VEK_SAMPLE_SERVICES_PLUGIN_PATH)
// Both plugins are given by short name here, not by path as in the other tests, so this also
// covers finding them by name.
TEST(VEKMatCheckCommandTest, TheExamplePluginsPassCleanAndSayWhatTheyRegister) {
  const VEKChildResult text = RunVekmat({"check", "sample", "sample-services"});
  EXPECT_EQ(text.exitCode, 0) << text.out << text.err;
  EXPECT_EQ(text.err, "");
  // One summary line for each of the two plugins. The words "0 errors" in it have no colon after
  // "error", so the next check doesn't mistake the summary for a report.
  EXPECT_EQ(Count(text.out, ": ok, 0 errors, 0 warnings\n"), 2u) << text.out;
  EXPECT_EQ(Count(text.out, "error:") + Count(text.out, "warning:"), 0u) << text.out;

  const VEKChildResult json = RunVekmat({"check", "--json", "sample", "sample-services"});
  EXPECT_EQ(json.exitCode, 0) << json.err;
  // The last part ends with the closing brace and the line end, so the two totals must be the last
  // thing printed.
  for (const char* part :
       {"\"dictionaryEntries\":[{\"lateType\":\"dsc_matref_rep_Sample_MaterialDomainManager\","
        "\"interface\":\"VEKIMaterialDomainInfo\",\"implementation\":\"VEKSampleDomainManager\"}]",
        "{\"name\":\"VEKSampleDomainManager\",\"framework\":\"VEKSampleDomain\"",
        "\"componentFactories\":[{\"name\":\"VEKMatVisuRefreshManager\"}]",
        "\"errors\":[],\"warnings\":[]}", "\"errorCount\":0,\"warningCount\":0}\n"}) {
    EXPECT_NE(json.out.find(part), std::string::npos) << part << "\n" << json.out;
  }
}
#endif

TEST(VEKMatCheckCommandTest, EveryKindOfRegistrationIsListed) {
  // This plugin enters its implementation directly and not through the dictionary. That is why
  // "dictionaryEntries" is expected empty while "implementations" has an entry, and the class is
  // still listed with its bases, nearest first.
  const VEKChildResult run = RunVekmat({"check", "--json", CheckPlugin("registers_all")});
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  for (const char* part : {
           "\"classes\":[{\"name\":\"VEKCheckDomainManager\",\"framework\":\"VEKCheckPlugin\","
           "\"lateType\":\"VEKNull\",\"baseChain\":[\"VEKIMaterialDomainInfo\","
           "\"VEKBaseUnknown\"]}]",
           "\"dictionaryEntries\":[]",
           "\"componentFactories\":[{\"name\":\"VEKCheckComponent\"}]",
           "\"implementations\":[{\"lateType\":\"dsc_matref_rep_Sample_MaterialDomainManager\","
           "\"interface\":\"VEKIMaterialDomainInfo\"}]",
           "\"catalogTexts\":[{\"catalog\":\"VEKCheckCatalog\",\"key\":\"Key\",\"text\":\"a "
           "text\"}]",
           "\"knowledgeTypes\":[{\"name\":\"VEKCheckType\",\"typeName\":\"VEKCheckTypeName\"}]",
           "\"errors\":[],\"warnings\":[]",
       }) {
    EXPECT_NE(run.out.find(part), std::string::npos) << part << '\n' << run.out;
  }
}

TEST(VEKMatCheckCommandTest, ASubscriptionIsListedAndOneLeftAfterUnloadingIsAnError) {
  const VEKChildResult ended = RunVekmat({"check", "--json", CheckPlugin("subscribes")});
  EXPECT_EQ(ended.exitCode, 0) << ended.out << ended.err;
  EXPECT_NE(ended.out.find("\"subscriptions\":[{\"notificationClass\":\"VEKNotification\"}]"),
            std::string::npos)
      << ended.out;
  EXPECT_NE(ended.out.find("\"errors\":[],\"warnings\":[]"), std::string::npos) << ended.out;

  const VEKChildResult left = RunVekmat({"check", CheckPlugin("left_subscription")});
  EXPECT_EQ(left.exitCode, 1) << left.out << left.err;
  EXPECT_EQ(Count(left.out, "error: registration left after dlclose: subscription for "
                            "VEKNotification\n"),
            1u)
      << left.out;
}

TEST(VEKMatCheckCommandTest, EachFaultIsReportedOnce) {
  struct Case {
    std::string plugin;
    int exitCode;
    std::string line;  // the report's line for the fault
  };
  // Loading this plugin succeeds and the hang comes later, when the command uses what it
  // registers. Its message therefore names another stage than that of the plugin which hangs while
  // loading.
  const std::string asked = CheckPlugin("hangs_when_asked");
  // Rows with exit code 1 expect an error, rows with 0 a warning. Most lines run to their line
  // end, which also fixes that nothing follows the message. The crashing plugin's line stops after
  // "it ", which leaves open how the process ended.
  const Case cases[] = {
      {CheckPlugin("clash"), 1,
       "and differently by VEKCheckPlugin in " + CheckPlugin("clash") + "\n"},
      {VEK_THROWING_PLUGIN_PATH, 1,
       "error: loading failed: it threw std::runtime_error: initialisation failed on purpose\n"},
      {VEK_CRASHING_PLUGIN_PATH, 1, "error: loading failed: it "},
      {VEK_EXITING_PLUGIN_PATH, 1,
       "error: loading failed: it ended the process with exit status 3\n"},
      {VEK_HANGING_PLUGIN_PATH, 1, "error: did not answer within 1 s while loading\n"},
      {asked, 1, "error: did not answer within 1 s while making and asking what it registers\n"},
      {CheckPlugin("null_component"), 1,
       "error: component 'VEKCheckNullComponent' cannot be made\n"},
      {CheckPlugin("deaf_implementation"), 1,
       "error: the implementation of VEKIAlias for late type 'VEKCheckDeafLateType' gives no "
       "object that answers VEKIAlias\n"},
      {CheckPlugin("leak"), 1, "error: 1 object still alive after everything made was released\n"},
      {CheckPlugin("left_registration"), 1,
       "error: registration left after dlclose: catalog text 'LeftKey' of catalog "
       "'VEKCheckCatalog'\n"},
      {CheckPlugin("stays_mapped"), 1,
       "error: still mapped after dlclose with no object of it alive\n"},
      {CheckPlugin("unasked_manager"), 0,
       "warning: the registry never asks for the domain manager late type "
       "'dsc_Nobody_MaterialDomainManager': 'dsc_Nobody' is no built-in discipline or type and "
       "no extension candidate\n"},
      {CheckPlugin("failing_manager"), 0,
       "warning: the domain manager 'dsc_matref_rep_RDM_DAV_MaterialDomainManager' fails to give "
       "its integration information (0x80004005)\n"},
      {CheckPlugin("empty_type_manager"), 0,
       "warning: the domain manager 'dsc_matref_rep_Zelvo_MaterialDomainManager' gives an empty "
       "type\n"},
      {CheckPlugin("shadow"), 0,
       "warning: the implementation of VEKIMaterialDomainInfo for late type "
       "'dsc_matref_rep_Sample_MaterialDomainManager' shadows one already registered\n"},
      {CheckPlugin("nothing"), 0, "warning: it registers nothing\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plugin);
    // The hanging plugins are given one second, the others the default time.
    const bool hangs = c.line.find("did not answer") != std::string::npos;
    // The one second must agree with the "within 1 s" in the expected lines. Changing the value
    // here means changing those texts too.
    const VEKChildResult run = RunVekmat({"check", "--timeout", hangs ? "1" : "10", c.plugin});
    EXPECT_EQ(run.exitCode, c.exitCode) << run.out << run.err;
    // A warning alone leaves the verdict at "ok", in step with exit code 0; "FAILED" goes with
    // exit code 1. The verdict must open the output, before any detail.
    EXPECT_EQ(run.out.rfind("plugin " + c.plugin + ": " + (c.exitCode == 0 ? "ok" : "FAILED"), 0),
              0u)
        << run.out;
    // Exactly one: a fault seen both while loading and while asking, or reported again by a second
    // pass, would count twice and fail.
    EXPECT_EQ(Count(run.out, c.line), 1u) << run.out;
  }
}

TEST(VEKMatCheckCommandTest, AFailedPluginDoesNotHideTheOthers) {
  // The plugins after one that ends the child are named as not checked; an
  // unloadable one is an error of its own; one given twice is checked once.
  // "--" ends the options.
  const std::string nothing = CheckPlugin("nothing");
  // The order is part of the test. The exiting plugin stands before "shadow", so "shadow" is the
  // one left unchecked, while "nothing" comes early enough to be checked in full.
  const VEKChildResult run = RunVekmat({"check", "--json", "--", nothing, "/nonexistent/x.so",
                                        nothing, VEK_EXITING_PLUGIN_PATH, CheckPlugin("shadow")});
  EXPECT_EQ(run.exitCode, 1);
  // The three errors are the path that can't be opened, the plugin that ends the process, and
  // "shadow" not being checked. The one warning is that of "nothing"; the shadowing warning is
  // missing because that plugin was never reached.
  for (const std::string& part :
       {std::string("\"warnings\":[\"it registers nothing\"]"),
        std::string("cannot load plugin '/nonexistent/x.so': cannot open it"),
        std::string("loading failed: it ended the process with exit status 3"),
        "not checked: the check ended at plugin '" + std::string(VEK_EXITING_PLUGIN_PATH) + "'",
        std::string("\"errorCount\":3,\"warningCount\":1}")}) {
    EXPECT_NE(run.out.find(part), std::string::npos) << part << "\n" << run.out;
  }
  // The opening of a plugin's JSON record is counted, not its bare path, because the path may also
  // appear inside messages.
  EXPECT_EQ(Count(run.out, "{\"plugin\":\"" + nothing + "\""), 1u) << run.out;
}

TEST(VEKMatCheckCommandTest, UsageErrorsExitWithTwo) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // 0 is just below the accepted range of 1 to 3600. In the next row the word after --timeout is
  // itself an option, and it must be refused as such, not read as a bad number.
  const Case cases[] = {
      {{"check"}, "vekmat check: no plugin to check\n"},
      {{"check", "--json"}, "vekmat check: no plugin to check\n"},
      {{"check", "--timeout", "0", "x.so"},
       "vekmat check: --timeout needs a whole number of seconds from 1 to 3600, not '0'\n"},
      {{"check", "--timeout", "--json", "x.so"},
       "vekmat check: --timeout needs a number of seconds, not the option '--json'\n"},
      {{"check", "--frob", "x.so"}, "vekmat check: unknown option '--frob'\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const VEKChildResult run = RunVekmat(c.args);
    EXPECT_EQ(run.exitCode, 2);
    // A usage error leaves stdout empty, also with --json, so a program reading the output never
    // gets half a report.
    EXPECT_EQ(run.out, "");
    // Only the start of stderr is compared, so further text such as a usage hint may follow the
    // message.
    EXPECT_EQ(run.err.rfind(c.message, 0), 0u) << run.err;
  }
}

// A plugin that hangs while loading or while the command asks it ends the
// command after the time limit, whichever command loads it.
TEST(VEKMatCheckCommandTest, APluginThatHangsIsReportedAfterTheTimeLimit) {
  const std::string asked = CheckPlugin("hangs_when_asked");
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // The limit is given in both spellings, "--timeout 1" and "--timeout=1", and with both kinds of
  // hang. The last row shows that check also writes a line to stderr, besides the error in its
  // report that the test above looks for.
  const Case cases[] = {
      {{"domains", "--timeout", "1", "--load", VEK_HANGING_PLUGIN_PATH},
       std::string("vekmat domains: plugin '") + VEK_HANGING_PLUGIN_PATH +
           "' did not answer within 1 s\n"},
      {{"services", "--timeout=1", "--load", VEK_HANGING_PLUGIN_PATH},
       std::string("vekmat services: plugin '") + VEK_HANGING_PLUGIN_PATH +
           "' did not answer within 1 s\n"},
      {{"domains", "--json", "--timeout", "1", "--load", asked},
       "vekmat domains: plugin '" + asked + "' did not answer within 1 s\n"},
      {{"check", "--timeout", "1", asked},
       "vekmat check: plugin '" + asked + "' did not answer within 1 s\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const VEKChildResult run = RunVekmat(c.args);
    // A hang is a failure of the plugin, so the code is 1 and not the 2 of a usage error.
    EXPECT_EQ(run.exitCode, 1);
    // Compared as a whole: the command must print this one line on stderr and nothing else.
    EXPECT_EQ(run.err, c.message);
  }
}

TEST(VEKMatCheckCommandTest, APluginsStartUpCodeRunsOnce) {
  std::string log = testing::TempDir() + "vekmat_loads_XXXXXX";
  // mkstemp creates the file under a unique name, filled into the string in place. Only the name
  // is needed afterwards, since the plugin's process gets it through the environment, so the
  // descriptor is closed at once.
  const int fd = mkstemp(&log[0]);
  ASSERT_GE(fd, 0);
  close(fd);
  for (const char* command : {"domains", "services"}) {
    SCOPED_TRACE(command);
    // Empties the log before each command; otherwise the line left by "domains" would be counted
    // for "services".
    std::ofstream(log, std::ios::trunc).flush();
    const VEKChildResult run =
        RunVekmat({command, "--load", CheckPlugin("counts_loads")}, {{"VEK_CHECK_LOAD_LOG", log}});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::ifstream in(log);
    // The extra parentheses around the first argument keep this from being parsed as the
    // declaration of a function.
    const std::string loads((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The whole log is compared, so an empty one, where the start-up code didn't run, fails just
    // as a second line does.
    EXPECT_EQ(loads, "loaded\n");
  }
  unlink(log.c_str());
}

}  // namespace
