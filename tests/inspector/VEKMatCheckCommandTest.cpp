// `vekmat check` on the example plugins, which pass clean, and on plugins
// with one fault each, which it must report as an error (exit 1) or a
// warning (exit 0); its usage errors. Also the time limit of every command
// that loads plugins, and that a plugin's start-up code runs once.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/VEKChildProcess.h"

#if !defined(VEKMAT_PATH) || !defined(VEK_CHECK_PLUGIN_DIR) || \
    !defined(VEK_HANGING_PLUGIN_PATH) || !defined(VEK_BROKEN_PLUGIN_DIR)
#error "the paths of vekmat and of the test plugins must be given"
#endif

namespace {

// Runs vekmat with iArgs after the program's path, and gives back its exit status and both outputs
// once it has ended. A test that must act while vekmat runs cannot use it and spawns the process
// itself.
VEKChildResult RunVekmat(const std::vector<std::string>& iArgs,
                         const VEKEnvironmentChanges& iEnvironment = {}) {
  std::vector<std::string> argv = {VEKMAT_PATH};
  argv.insert(argv.end(), iArgs.begin(), iArgs.end());
  return VEKRunChild(argv, iEnvironment);
}

// Plugins that misbehave towards the inspector's process as a whole, such as by closing
// descriptors, running another program or leaving a daemon.
std::string BrokenPlugin(const std::string& iName) {
  return std::string(VEK_BROKEN_PLUGIN_DIR) + "/libVEKBrokenPlugin_" + iName + ".so";
}

// iName is the suffix of the library's file name, so it must match the name under which the build
// makes that variant of the plugin.
std::string CheckPlugin(const std::string& iName) {
  return std::string(VEK_CHECK_PLUGIN_DIR) + "/libVEKCheckPlugin_" + iName + ".so";
}

// Counts the places where iPart starts, overlapping ones included, since the search goes on one
// character after each hit: "aa" is found twice in "aaa". The tests use it to demand that a
// message appears exactly once.
size_t Count(const std::string& iText, const std::string& iPart) {
  size_t count = 0;
  for (size_t at = iText.find(iPart); at != std::string::npos; at = iText.find(iPart, at + 1))
    ++count;
  return count;
}

#if defined(VEK_SAMPLE_PLUGIN_PATH) && defined(VEK_SAMPLE_SERVICES_PLUGIN_PATH)
TEST(VEKMatCheckCommandTest, TheExamplePluginsPassCleanAndSayWhatTheyRegister) {
  const VEKChildResult text = RunVekmat({"check", "sample", "sample-services"});
  EXPECT_EQ(text.exitCode, 0) << text.out << text.err;
  EXPECT_EQ(text.err, "");
  // One summary line per plugin, so two in all. The next check looks for stray messages that the
  // summaries would not have counted.
  EXPECT_EQ(Count(text.out, ": ok, 0 errors, 0 warnings\n"), 2u) << text.out;
  EXPECT_EQ(Count(text.out, "error:") + Count(text.out, "warning:"), 0u) << text.out;

  const VEKChildResult json = RunVekmat({"check", "--json", "sample", "sample-services"});
  EXPECT_EQ(json.exitCode, 0) << json.err;
  // The last part ends with the line break that closes the report, so its zero counts are the
  // totals over both plugins.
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
  const VEKChildResult run = RunVekmat({"check", "--json", CheckPlugin("registers_all")});
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  // The lists are matched up to their closing brackets, so an additional entry fails the test just
  // as a lacking one does. The exit status is 0 although there is a warning: the component has a
  // name that the framework does not ask for.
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
           "\"errors\":[],\"warnings\":[\"nothing in the framework asks for the component "
           "'VEKCheckComponent'\"]",
       }) {
    EXPECT_NE(run.out.find(part), std::string::npos) << part << '\n' << run.out;
  }
}

TEST(VEKMatCheckCommandTest, ASubscriptionIsListedAndOneLeftAfterUnloadingIsAnError) {
  // This build ends its subscription in a static object's destructor, which runs during dlclose.
  // The subscription must therefore be listed while the plugin is loaded and be gone afterwards.
  const VEKChildResult ended = RunVekmat({"check", "--json", CheckPlugin("subscribes")});
  EXPECT_EQ(ended.exitCode, 0) << ended.out << ended.err;
  EXPECT_NE(ended.out.find("\"subscriptions\":[{\"notificationClass\":\"VEKNotification\"}]"),
            std::string::npos)
      << ended.out;
  EXPECT_NE(ended.out.find("\"errors\":[],\"warnings\":[]"), std::string::npos) << ended.out;

  // Here the destructor is compiled out, so the subscription outlives the plugin and its callback
  // points into unloaded code.
  const VEKChildResult left = RunVekmat({"check", CheckPlugin("left_subscription")});
  EXPECT_EQ(left.exitCode, 1) << left.out << left.err;
  EXPECT_EQ(Count(left.out,
                  "error: registration left after dlclose: subscription for "
                  "VEKNotification"),
            1u)
      << left.out;
}

TEST(VEKMatCheckCommandTest, EachFaultIsReportedOnce) {
  struct Case {
    std::string plugin;
    int exitCode;
    std::string line;  // the report's line for the fault
  };
  // Named beforehand because the hanging plugin is used with the short time limit. It registers a
  // component and a domain manager that both hang, and the component is expected to be the one
  // named.
  const std::string asked = CheckPlugin("hangs_when_asked");
  // Errors expect exit status 1, warnings 0. Some lines stop early, where the rest varies: how a
  // crash is described, or which directories were searched. The line for the clash starts in the
  // middle of its message. own_catalog has no fault, so its line is the summary itself. The
  // failing manager's 0x80004005 is E_FAIL, the result that the plugin returns.
  const Case cases[] = {
      {CheckPlugin("clash"), 1,
       "and differently by VEKCheckPlugin in " + CheckPlugin("clash") + "\n"},
      {VEK_THROWING_PLUGIN_PATH, 1,
       "error: loading failed: it threw std::runtime_error: initialisation failed on purpose\n"},
      {VEK_CRASHING_PLUGIN_PATH, 1, "error: loading failed: it "},
      {VEK_EXITING_PLUGIN_PATH, 1,
       "error: loading failed: it ended the process with exit status 3\n"},
      {VEK_HANGING_PLUGIN_PATH, 1, "error: did not answer within 1 s while loading\n"},
      {asked, 1,
       "error: did not answer within 1 s while making component 'VEKCheckHangingComponent'\n"},
      // How a crash is reported depends on the sanitizer that catches it.
      {CheckPlugin("crashes_when_asked"), 1,
       "error: making component 'VEKCheckCrashingComponent' failed: it "},
      {CheckPlugin("null_component"), 1,
       "error: component 'VEKCheckNullComponent' cannot be made\n"},
      {CheckPlugin("deaf_implementation"), 1,
       "error: the implementation of VEKIAlias for late type 'VEKCheckDeafLateType' gives no "
       "object that answers VEKIAlias\n"},
      {CheckPlugin("leak"), 1,
       "error: component 'VEKCheckLeakyComponent' leaks: 1 object still alive after the object "
       "it made (class VEKObject) was released\n"},
      {CheckPlugin("deaf_service"), 1,
       "error: component 'VEKMatVisuServices' gives an object (class VEKObject) that does not "
       "answer VEKIMatVisuServices, which the material tools ask it for\n"},
      {CheckPlugin("left_registration"), 1,
       "error: registration left after dlclose: catalog text 'LeftKey' of catalog "
       "'VEKCheckCatalog'\n"},
      {CheckPlugin("stays_mapped"), 1,
       "error: still mapped after dlclose with no object of it alive\n"},
      {CheckPlugin("unasked_manager"), 1,
       "error: the registry never asks for the domain manager late type "
       "'dsc_matref_rep_Acoustic_MaterialDomainManager': 'dsc_matref_rep_Acoustic' is no "
       "built-in discipline or type, and a new discipline's domain is only added for the "
       "extension candidates 'dsc_matref_rep_Sample', 'dsc_matref_rep_RDM_DAV' and "
       "'dsc_matref_rep_Zelvo' (register its manager under one of them followed by "
       "'_MaterialDomainManager')\n"},
      {CheckPlugin("misspelt_late_type"), 0,
       "warning: nothing in the framework asks for the late type 'VEKMatPaletteService': did you "
       "mean 'VEKMatPaletteServices'?\n"},
      {CheckPlugin("missing_key"), 0,
       "warning: the domain manager 'dsc_matref_rep_Sample_MaterialDomainManager' names the key "
       "'VEKCheckNoSuchKey', which the message catalog 'VEKMDI' lacks: its domain shows the key "
       "as its display name\n"},
      {CheckPlugin("missing_catalog"), 0,
       "warning: the domain manager 'dsc_matref_rep_Sample_MaterialDomainManager' names the "
       "message catalog 'VEKCheckNoSuchCatalog', which is in none of the catalog directories ("},
      // A catalog in the folder beside the plugin is found, as a host
      // that loads the plugin with VEKLoadPlugin finds it.
      {CheckPlugin("own_catalog"), 0,
       "plugin " + CheckPlugin("own_catalog") + ": ok, 0 errors, 0 warnings\n"},
      {CheckPlugin("own_catalog_missing_key"), 0,
       "warning: the domain manager 'dsc_matref_rep_Sample_MaterialDomainManager' names the key "
       "'VEKCheckNoSuchKey', which the message catalog 'VEKCheckOwnCatalog' lacks: its domain "
       "shows the key as its display name\n"},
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
    // The expected line decides the limit: its text says "within 1 s", so those cases must run
    // with 1. A plugin that answers ends long before the 10 seconds, which leave room for a slow
    // machine.
    const VEKChildResult run = RunVekmat({"check", "--timeout", hangs ? "1" : "10", c.plugin});
    EXPECT_EQ(run.exitCode, c.exitCode) << run.out << run.err;
    // The report must open with this line, since rfind with position 0 matches nowhere else. The
    // verdict follows the exit status: a plugin with warnings alone is still "ok".
    EXPECT_EQ(run.out.rfind("plugin " + c.plugin + ": " + (c.exitCode == 0 ? "ok" : "FAILED"), 0),
              0u)
        << run.out;
    // Exactly one, so that a fault noticed at two stages of the check is not reported twice.
    EXPECT_EQ(Count(run.out, c.line), 1u) << run.out;
  }
}

// The lines of iText that start with iStart, in order.
std::vector<std::string> LinesStartingWith(const std::string& iText, const std::string& iStart) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < iText.size()) {
    // A last line without a line break makes find return npos, which min cuts to the text's size.
    // For "a\nb" the lines end at 1 and 3, and the next start, 4, ends the loop.
    const std::size_t end = std::min(iText.find('\n', at), iText.size());
    const std::string line = iText.substr(at, end - at);
    if (line.rfind(iStart, 0) == 0) lines.push_back(line);
    at = end + 1;
  }
  return lines;
}

// The whole JSON report, byte for byte, of two plugins: one with a class
// (its base chain an array), two implementations and a warning; one with a
// leak, whose errors follow from it.
TEST(VEKMatCheckCommandTest, JsonIsTheWholeReport) {
  const std::string shadow = CheckPlugin("shadow");
  const std::string leak = CheckPlugin("leak");
  // The option comes after the plugins here, so options must be taken in any place. The leak alone
  // makes the exit status 1, as the first plugin only has a warning.
  const VEKChildResult run = RunVekmat({"check", shadow, leak, "--json"});
  EXPECT_EQ(run.exitCode, 1) << run.err;
  EXPECT_EQ(run.err, "");
  const std::string manager = "dsc_matref_rep_Sample_MaterialDomainManager";
  // Used twice below: the plugin registers the same late type and interface two times, and the
  // hidden registration is listed as well.
  const std::string implementation =
      "{\"lateType\":\"" + manager + "\",\"interface\":\"VEKIMaterialDomainInfo\"}";
  // Ends three of the leaking plugin's four errors. The first, which names the leak itself, goes
  // without it.
  const std::string follows = " (follows from the leak of component 'VEKCheckLeakyComponent')";
  // The totals at the end add up both plugins: four errors, all from the leak, and two warnings,
  // one for the shadowing and one for the component that nothing asks for.
  const std::string expected =
      "{\"plugins\":[{\"plugin\":\"" + shadow +
      "\",\"classes\":[{\"name\":\"VEKCheckDomainManager\",\"framework\":\"VEKCheckPlugin\","
      "\"lateType\":\"VEKNull\",\"baseChain\":[\"VEKIMaterialDomainInfo\",\"VEKBaseUnknown\"]}],"
      "\"dictionaryEntries\":[],\"componentFactories\":[],\"implementations\":[" +
      implementation + "," + implementation +
      "],\"catalogTexts\":[],\"knowledgeTypes\":[],\"subscriptions\":[],\"errors\":[],\"warnings\":"
      "[\"the "
      "implementation of VEKIMaterialDomainInfo for late type '" +
      manager + "' shadows one already registered\"]},{\"plugin\":\"" + leak +
      "\",\"classes\":[],\"dictionaryEntries\":[],\"componentFactories\":[{\"name\":"
      "\"VEKCheckLeakyComponent\"}],\"implementations\":[],\"catalogTexts\":[],"
      "\"knowledgeTypes\":[],\"subscriptions\":[],\"errors\":[\"component 'VEKCheckLeakyComponent' "
      "leaks: 1 object "
      "still alive after the object it made (class VEKObject) was released\",\"1 object still "
      "alive after everything made was released" +
      follows +
      "\",\"1 object of it still alive "
      "after dlclose" +
      follows +
      "\",\"registration left after dlclose: component factory "
      "'VEKCheckLeakyComponent'" +
      follows +
      "\"],\"warnings\":[\"nothing in the framework asks "
      "for the component 'VEKCheckLeakyComponent'\"]}],\"errorCount\":4,\"warningCount\":2}\n";
  EXPECT_EQ(run.out, expected);
}

TEST(VEKMatCheckCommandTest, ALeakIsNamedFirstAndWhatFollowsFromItSaysSo) {
  const VEKChildResult run = RunVekmat({"check", CheckPlugin("leak")});
  EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
  const std::vector<std::string> errors = LinesStartingWith(run.out, "error: ");
  // Stops the test before front() is called on an empty vector, and makes sure that the loop below
  // has errors to look at.
  ASSERT_GE(errors.size(), 3u) << run.out;
  EXPECT_EQ(errors.front().rfind("error: component 'VEKCheckLeakyComponent' leaks: ", 0), 0u)
      << run.out;
  // Starts at 1, past the leak itself. Any later error without the remark would look like a
  // second, separate fault.
  for (std::size_t i = 1; i < errors.size(); ++i)
    EXPECT_NE(errors[i].find("(follows from the leak of component 'VEKCheckLeakyComponent')"),
              std::string::npos)
        << errors[i];
}

TEST(VEKMatCheckCommandTest, ACrashKeepsTheListingGatheredBeforeIt) {
  // One component of this plugin is sound and the other raises SIGSEGV in its factory. Both must
  // be listed, so the registrations have to reach the report before any factory is called.
  const VEKChildResult run = RunVekmat({"check", CheckPlugin("crashes_when_asked")});
  EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
  for (const char* line :
       {"component factory VEKCheckCrashingComponent\n", "component factory VEKMatVisuManager\n"})
    EXPECT_EQ(Count(run.out, line), 1u) << line << run.out;
}

TEST(VEKMatCheckCommandTest, StrictMakesAWarningFail) {
  const std::string misspelt = CheckPlugin("misspelt_late_type");
  // The same plugin without the option, to show that the 1 below comes from --strict and not from
  // the plugin.
  EXPECT_EQ(RunVekmat({"check", misspelt}).exitCode, 0);
  const VEKChildResult strict = RunVekmat({"check", "--strict", misspelt});
  EXPECT_EQ(strict.exitCode, 1) << strict.out << strict.err;
  // --strict changes the exit status only: the summary still says "ok" and still counts the fault
  // as a warning.
  EXPECT_EQ(Count(strict.out, ": ok, 0 errors, 1 warning\n"), 1u) << strict.out;
#if defined(VEK_SAMPLE_PLUGIN_PATH)
  EXPECT_EQ(RunVekmat({"check", "--strict", "sample"}).exitCode, 0);
#endif
}

TEST(VEKMatCheckCommandTest, AFailedPluginDoesNotHideTheOthers) {
  // The plugins after one that ends the child are named as not checked; an
  // unloadable one is an error of its own; one given twice is checked once.
  // "--" ends the options.
  const std::string nothing = CheckPlugin("nothing");
  // The order matters: shadow stands after the plugin that exits, so it is the one left unchecked.
  // The three errors are the file that cannot be opened, the exit while loading, and shadow as not
  // checked. The single warning is that of the plugin registering nothing; shadow's own warning is
  // not counted, as the check ended before it.
  const VEKChildResult run = RunVekmat({"check", "--json", "--", nothing, "/nonexistent/x.so",
                                        nothing, VEK_EXITING_PLUGIN_PATH, CheckPlugin("shadow")});
  EXPECT_EQ(run.exitCode, 1);
  for (const std::string& part :
       {std::string("\"warnings\":[\"it registers nothing\"]"),
        std::string("cannot load plugin '/nonexistent/x.so': cannot open it"),
        std::string("loading failed: it ended the process with exit status 3"),
        "not checked: the check ended at plugin '" + std::string(VEK_EXITING_PLUGIN_PATH) + "'",
        std::string("\"errorCount\":3,\"warningCount\":1}")}) {
    EXPECT_NE(run.out.find(part), std::string::npos) << part << "\n" << run.out;
  }
  // The opening of the plugin's entry is counted, not its bare path, which could also turn up
  // inside a message.
  EXPECT_EQ(Count(run.out, "{\"plugin\":\"" + nothing + "\""), 1u) << run.out;
}

TEST(VEKMatCheckCommandTest, UsageErrorsExitWithTwo) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // The third case is out of range at the lower end. In the fourth, --json stands where the number
  // belongs and must be refused as an option, not swallowed as the value.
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
    EXPECT_EQ(run.out, "");
    // Only the start of stderr is compared, so further help may follow the message. Nothing may go
    // to stdout, where a caller expects a report.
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
  // The time limit is given both as "--timeout 1" and as "--timeout=1". Under check a plugin that
  // hangs is named on stderr as well, besides the error in the report on stdout that
  // EachFaultIsReportedOnce looks for.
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
      // Whatever it does with its descriptors: closes them and loops, or
      // replaces the process by another program.
      {{"domains", "--timeout", "1", "--load", BrokenPlugin("closes_and_loops")},
       "vekmat domains: plugin '" + BrokenPlugin("closes_and_loops") +
           "' did not answer within 1 s\n"},
      {{"services", "--timeout", "1", "--load", BrokenPlugin("execs")},
       "vekmat services: plugin '" + BrokenPlugin("execs") + "' did not answer within 1 s\n"},
      {{"check", "--timeout", "1", BrokenPlugin("execs")},
       "vekmat check: plugin '" + BrokenPlugin("execs") + "' did not answer within 1 s\n"},
      // Messages a plugin forges to start the time limit again do not
      // extend the limit of the whole work (two steps and one here); the
      // forged end of its step leaves no step to name.
      {{"domains", "--timeout", "1", "--load", BrokenPlugin("forges_steps")},
       "vekmat domains: the command did not answer within 1 s\n"},
      // Zero bytes written into the pipe are no message that starts the
      // time limit again.
      {{"domains", "--timeout", "1", "--load", BrokenPlugin("writes_zeros")},
       "vekmat domains: plugin '" + BrokenPlugin("writes_zeros") +
           "' failed while loading: it wrote bytes that are no message into the inspector's "
           "pipe\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const VEKChildResult run = RunVekmat(c.args);
    EXPECT_EQ(run.exitCode, 1);
    // The message ends what stderr got (a plugin may have written there).
    EXPECT_EQ(run.err.size() >= c.message.size() ? run.err.substr(run.err.size() - c.message.size())
                                                 : run.err,
              c.message);
  }
}

// Whether process iPid has ended (it is gone, or a zombie waiting to be
// reaped), waiting up to two seconds for it.
bool HasEnded(pid_t iPid) {
  // 200 rounds of 10 ms make the two seconds. The file is opened anew in each round, as the state
  // read from it is that of the moment.
  for (int i = 0; i < 200; ++i) {
    std::ifstream stat("/proc/" + std::to_string(iPid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return true;
    // The line reads "PID (NAME) STATE ...", and NAME may itself hold blanks and brackets. The
    // last bracket is the sure end of it, with the state two characters further: in "7 (a) b) Z 1"
    // that is the Z.
    const std::size_t close = line.rfind(')');
    if (close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z')
      return true;
    usleep(10 * 1000);
  }
  return false;
}

// A daemon a plugin starts (forked twice, in a session of its own) is ended
// with the command and named; the command's report is still written.
TEST(VEKMatCheckCommandTest, AProcessAPluginLeavesRunningIsEndedAndNamed) {
  // The inspector follows a daemon into a session of its own as a child
  // subreaper; qemu-user refuses PR_SET_CHILD_SUBREAPER (EINVAL), so there
  // the daemon is reparented to init, out of the inspector's reach.
  if (const char* emulator = std::getenv("VEK_TEST_EMULATOR"))
    GTEST_SKIP() << "under " << emulator
                 << " a child subreaper cannot be set: a daemon in a session of its own "
                    "cannot be followed";
  const std::string daemon = BrokenPlugin("leaves_daemon");
  // mkstemp makes the file under a name of its own. Only the name is needed, so the descriptor is
  // closed at once, and the daemon's process number is read from the file later.
  std::string pidFile = testing::TempDir() + "vekmat_daemon_XXXXXX";
  const int fd = mkstemp(&pidFile[0]);
  ASSERT_GE(fd, 0);
  close(fd);
  struct Case {
    std::vector<std::string> args;
    std::string in;  // where the message is: "out" or "err"
    std::string message;
    std::string report;
  };
  // domains prints its table on stdout and so names the daemon on stderr, while check makes it an
  // error inside its report. The messages stop at "pid " because the number differs from run to
  // run.
  const Case cases[] = {
      {{"domains", "--timeout", "3", "--load", daemon},
       "err",
       "vekmat domains: plugin '" + daemon + "' left 1 process running, now ended: pid ",
       "INDEX  TYPE"},
      {{"check", "--timeout", "3", daemon},
       "out",
       "error: it left 1 process running, now ended: pid ",
       "plugin " + daemon + ": FAILED"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    // Empties the file before each command. Otherwise the number left by the first run would hide
    // that the second run's daemon did not start.
    std::ofstream(pidFile, std::ios::trunc).flush();
    const VEKChildResult run = RunVekmat(c.args, {{"VEK_BROKEN_PLUGIN_PID_FILE", pidFile}});
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    const std::string& where = c.in == "out" ? run.out : run.err;
    EXPECT_EQ(Count(where, c.message), 1u) << run.out << run.err;
    EXPECT_NE(run.out.find(c.report), std::string::npos) << run.out;
    // The daemon must be found and ended when the work is done, not kept waiting for until the
    // three seconds are over.
    EXPECT_EQ(run.err.find("did not answer"), std::string::npos) << run.err;
    std::ifstream in(pidFile);
    long pid = 0;
    ASSERT_TRUE(in >> pid) << "the daemon did not start";
    EXPECT_TRUE(HasEnded(static_cast<pid_t>(pid))) << "the daemon " << pid << " still runs";
    // Tidies up after a failure, so that no daemon outlives the test. The test has already failed
    // by then, and this second look may wait another two seconds.
    if (!HasEnded(static_cast<pid_t>(pid))) kill(static_cast<pid_t>(pid), SIGKILL);
  }
  unlink(pidFile.c_str());
}

// The children of process iParent, as /proc lists them.
std::vector<pid_t> ChildrenOf(pid_t iParent) {
  // Reads the entry of the main thread, whose number equals the process's, so children started by
  // other threads are not in it. If the process is gone the file cannot be opened and the list is
  // empty, the same as for no children.
  std::vector<pid_t> children;
  std::ifstream list("/proc/" + std::to_string(iParent) + "/task/" + std::to_string(iParent) +
                     "/children");
  long pid = 0;
  while (list >> pid) children.push_back(static_cast<pid_t>(pid));
  return children;
}

// A signal that ends the inspector ends the child that loads the plugins
// too, though the child is in a process group of its own.
TEST(VEKMatCheckCommandTest, EndingTheInspectorEndsItsChild) {
  // Each signal gets an inspector of its own, since the first one does not survive its signal.
  for (const int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(strsignal(signal));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Keeps the inspector's output out of the test's own. The actions are carried out in the new
    // process before vekmat starts.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // The limit of 60 seconds is far above the waiting done below, about five seconds for the
    // child to appear and two for its end, so the time limit cannot be what ends the child.
    std::vector<std::string> args = {VEKMAT_PATH, "domains", "--timeout",
                                     "60",        "--load",  VEK_HANGING_PLUGIN_PATH};
    std::vector<char*> argv;
    // The pointers lead into the strings of args, so args must stay unchanged until the spawn is
    // done. The null pointer after them marks the end of the list.
    for (std::string& arg : args) argv.push_back(&arg[0]);
    argv.push_back(nullptr);
    pid_t inspector = 0;
    const int spawned =
        posix_spawn(&inspector, VEKMAT_PATH, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number itself, with 0 for success. On failure there would be
    // no process number to watch or to signal.
    ASSERT_EQ(spawned, 0);
    std::vector<pid_t> children;
    // The child appears some time after the spawn, so it is polled for, up to 500 times 10 ms. Its
    // number must be known before the signal: once the inspector is gone its children can no
    // longer be looked up.
    for (int i = 0; i < 500 && children.empty(); ++i) {
      usleep(10 * 1000);
      children = ChildrenOf(inspector);
    }
    ASSERT_EQ(children.size(), 1u) << "the inspector started no child";
    // Goes to the inspector alone, not to a process group, so the end of the child must follow
    // from the inspector's end.
    kill(inspector, signal);
    int status = 0;
    ASSERT_EQ(waitpid(inspector, &status, 0), inspector);
    // The inspector must die of the signal itself. An exit with some status would not tell its
    // caller, such as a shell, that it was interrupted.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    EXPECT_TRUE(HasEnded(children.front())) << "the child " << children.front() << " still runs";
    // Only reached with work to do when the check above failed: the hanging plugin's process would
    // otherwise stay behind.
    if (!HasEnded(children.front())) kill(children.front(), SIGKILL);
  }
}

TEST(VEKMatCheckCommandTest, APluginsStartUpCodeRunsOnce) {
  std::string log = testing::TempDir() + "vekmat_loads_XXXXXX";
  const int fd = mkstemp(&log[0]);
  ASSERT_GE(fd, 0);
  close(fd);
  for (const char* command : {"domains", "services"}) {
    SCOPED_TRACE(command);
    // The plugin appends to the file, so it is emptied before each command to count that command's
    // loads alone.
    std::ofstream(log, std::ios::trunc).flush();
    const VEKChildResult run =
        RunVekmat({command, "--load", CheckPlugin("counts_loads")}, {{"VEK_CHECK_LOAD_LOG", log}});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::ifstream in(log);
    // The brackets around the first iterator keep the line from being read as the declaration of a
    // function.
    const std::string loads((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Exactly one line: a command that loaded the plugin in two processes, or once more for a
    // second step, would leave "loaded\nloaded\n".
    EXPECT_EQ(loads, "loaded\n");
  }
  unlink(log.c_str());
}

}  // namespace
