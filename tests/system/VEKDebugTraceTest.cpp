// The VEK_DEBUG trace, seen from outside: a program that takes each traced
// path once (trace/VEKDebugTraceMain.cpp) runs with the variable unset, with
// one topic, and with "all"; each event is one line on stderr that names
// what the host needs to know, and only the topics asked for write.
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/VEKChildProcess.h"

namespace {

// The environment overrides pass iTopics on as VEK_DEBUG, where an empty optional leaves it unset,
// and also unset VEK_MSGCATALOG_PATH, so that a path exported in the developer's shell cannot
// change the catalog lines the tests match.
VEKChildResult RunTraced(const std::optional<std::string>& iTopics) {
  return VEKRunChild({VEK_TRACE_PROGRAM_PATH, VEK_TEST_PLUGIN_PATH},
                     {{"VEK_DEBUG", iTopics}, {"VEK_MSGCATALOG_PATH", std::nullopt}});
}

// Splits at newlines. The newline that ends the text adds no empty entry, so "a\nb\n" gives two
// lines and empty text gives none, but a blank line in the middle is kept as an empty string.
std::vector<std::string> Lines(const std::string& iText) {
  std::vector<std::string> lines;
  std::istringstream in(iText);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// regex_search accepts a match anywhere in a line, so a pattern needs its own ^ and $ to fix the
// ends. Lines are tried one at a time, hence no pattern can span two events.
bool HasLine(const std::vector<std::string>& iLines, const std::string& iPattern) {
  const std::regex pattern(iPattern);
  for (const std::string& line : iLines)
    if (std::regex_search(line, pattern)) return true;
  return false;
}

TEST(VEKDebugTraceTest, UnsetWritesNothing) {
  // The third value names no known topic, and must be as silent as an unset or empty variable.
  for (const auto& value : {std::optional<std::string>(), std::optional<std::string>(""),
                            std::optional<std::string>("nothing,known")}) {
    const VEKChildResult result = RunTraced(value);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // Both streams are compared whole, so trace text that strayed to stdout would fail here.
    EXPECT_EQ(result.out, "done\n");
    EXPECT_EQ(result.err, "") << value.value_or("(unset)");
  }
}

TEST(VEKDebugTraceTest, AllWritesOneLinePerEvent) {
  const VEKChildResult result = RunTraced(std::string("all"));
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const std::vector<std::string> lines = Lines(result.err);
  // Every line on stderr needs the prefix, so an event that wrapped onto a second line fails, as
  // does any other output of the child.
  for (const std::string& line : lines)
    EXPECT_TRUE(std::regex_search(line, std::regex("^VEK_DEBUG (plugins|components|catalogs|"
                                                   "registry): ")))
        << line;
  // Patterns without a closing $ leave the rest of the line open. The last one stops after the
  // first row's name and the comma that follows it, so only the count of 5 and row 1 are fixed.
  const struct {
    const char* what;
    const char* pattern;
  } kEvents[] = {
      {"misspelt component",
       "^VEK_DEBUG components: component \"VEKTraceComponnet\" asked for \\S+: not made "
       "\\(0x80004005\\): no factory registered under that name; nearest registered: "
       "\"VEKTraceComponent\""},
      {"misspelt late type",
       "^VEK_DEBUG components: late type \"VEKTraceLateTyp\" asked for \\S+: no "
       "implementation registered; nearest late types implementing it: \"VEKTraceLateType\""},
      {"missing catalog",
       "^VEK_DEBUG catalogs: catalog \"VEKTraceNoSuchCatalog\" not found .*searched: "
       "/.*msgcatalog"},
      {"catalog file", "^VEK_DEBUG catalogs: catalog \"VEKMDI\" answered by /.*/VEKMDI\\.nls$"},
      {"plugin loaded",
       "^VEK_DEBUG plugins: loaded /.*libVEKTestPlugin\\.so \\(held by the "
       "platform\\); its catalogs: /.*/msgcatalog$"},
      {"plugin closed", "^VEK_DEBUG plugins: unloaded /.*libVEKTestPlugin\\.so: closed$"},
      {"plugin held",
       "^VEK_DEBUG plugins: unloaded /.*libVEKTestPlugin\\.so: stays mapped: .*an "
       "object of its classes"},
      {"plugin not loaded",
       "^VEK_DEBUG plugins: cannot load /nonexistent/libVEKNoSuchPlugin\\.so: .*No such file"},
      {"candidate without manager",
       "^VEK_DEBUG registry: candidate dsc_matref_rep_Sample: no row \\(no domain manager "
       "implements VEKIMaterialDomainInfo for \"dsc_matref_rep_Sample_MaterialDomainManager\"\\)$"},
      {"manager never asked for",
       "^VEK_DEBUG registry: domain manager for \"dsc_matref_rep_Acoustic_MaterialDomainManager\" "
       "not used: the registry asks for extension domains only under "
       "\"dsc_matref_rep_Sample_MaterialDomainManager\", "
       "\"dsc_matref_rep_RDM_DAV_MaterialDomainManager\", "
       "\"dsc_matref_rep_Zelvo_MaterialDomainManager\"$"},
      {"registry built", "^VEK_DEBUG registry: built with 5 rows: 1 Rendering \"Rendering\", "},
  };
  // EXPECT keeps the loop going, so one run reports every missing event, each with the full
  // stderr.
  for (const auto& event : kEvents)
    EXPECT_TRUE(HasLine(lines, event.pattern)) << event.what << "\n" << result.err;
}

TEST(VEKDebugTraceTest, OnlyTheTopicsAskedForWrite) {
  // The blanks around the names are deliberate: the topics must be recognised with spaces before
  // and after them.
  const VEKChildResult result = RunTraced(std::string(" catalogs , registry"));
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const std::vector<std::string> lines = Lines(result.err);
  // The loop below would pass on an empty list, so silence has to be ruled out first.
  ASSERT_FALSE(lines.empty());
  for (const std::string& line : lines)
    EXPECT_TRUE(std::regex_search(line, std::regex("^VEK_DEBUG (catalogs|registry): "))) << line;
  // The loop only shows that no other topic wrote; these two checks show that each requested topic
  // did.
  EXPECT_TRUE(HasLine(lines, "^VEK_DEBUG catalogs: "));
  EXPECT_TRUE(HasLine(lines, "^VEK_DEBUG registry: "));
}

}  // namespace
