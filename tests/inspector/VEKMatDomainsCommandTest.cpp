// `vekmat domains`, run as a child process with and without the example
// extension plugin. The child finds the catalogs shipped in the build tree.
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/VEKChildProcess.h"

#ifndef VEKMAT_PATH
#error "VEKMAT_PATH must give the path of the built vekmat"
#endif
#ifndef VEK_SAMPLE_PLUGIN_PATH
#error "VEK_SAMPLE_PLUGIN_PATH must give the path of the built example plugin"
#endif

namespace {

// Runs `vekmat domains` with iArgs. VEK_MSGCATALOG_PATH is removed from the
// child's environment so that it finds the catalogs shipped beside it.
VEKChildResult RunDomains(const std::vector<std::string>& iArgs) {
  std::vector<std::string> argv = {VEKMAT_PATH, "domains"};
  argv.insert(argv.end(), iArgs.begin(), iArgs.end());
  return VEKRunChild(argv, {{"VEK_MSGCATALOG_PATH", std::nullopt}});
}

// One domain as both output forms should show it: JsonOf turns it into a JSON object, and the
// table test picks single cells from it. The isCore and hasLqeType values have no field here
// because JsonOf writes the same ones for every domain.
struct ExpectedDomain {
  // Counts from 1 and follows the output order, so the five built-in domains take 1 to 5 and the
  // sample one takes 6.
  int index;
  const char* type;
  const char* disc;
  const char* appFeature;
  const char* plmNewLateType;
  int isKTA;
  int isCovering;
  const char* navIcon;
  const char* navIcon32;
  const char* nls;
};

// Display names from the shipped catalogs.
const ExpectedDomain kBuiltIn[] = {
    {1, "Rendering", "dsc_matref_rep_Rendering", "RenderingFeature", "PLMNew_MaterialRendering", 0,
     1, "I_MatDomain_Nav_Rendering", "I_MatDomain_Nav_Rendering_32x32", "Rendering"},
    {2, "Drafting", "dsc_matref_rep_Drafting", "DrwFeatureMaterial", "PLMNew_MaterialDrafting", 0,
     0, "I_MatDomain_Nav_Drafting", "I_MatDomain_Nav_Drafting_32x32", "Drafting"},
    {3, "MATERIAL", "dsc_matref_rep_Analysis", "VEKFeaIsotropicMaterial", "PLMNew_MaterialAnalysis",
     0, 0, "I_MatDomain_Nav_LinearElastic", "I_MatDomain_Nav_LinearElastic_32x32",
     "Linear Elastic"},
    {4, "Composite", "dsc_matref_rep_Composite", "VEKCompositeMaterial", "PLMNew_MaterialComposite",
     0, 0, "I_MatDomain_Nav_Composite", "I_MatDomain_Nav_Composite_32x32", "Composites"},
    {5, "XIRAnalysis", "dsc_matref_rep_XirOptions", "XIRMaterialDomain",
     "PLMNew_XIRMaterialAnalysis", 0, 0, "I_MatDomain_Nav_XIRMaterial",
     "I_MatDomain_Nav_XIRMaterial_32x32", "Simulation"},
};
// Kept out of kBuiltIn so that the run without plugins can expect five domains; the tests that
// load the plugin append it. Its plmNewLateType is "PLMNew_" followed by the whole disc value, a
// pattern the built-in rows do not follow.
const ExpectedDomain kSample = {6,
                                "Sample",
                                "dsc_matref_rep_Sample",
                                "SampleFeature",
                                "PLMNew_dsc_matref_rep_Sample",
                                1,
                                0,
                                "I_MatDomain_Nav_Sample",
                                "I_MatDomain_Nav_Sample_32x32",
                                "Sample"};

// Gives a bare JSON literal, to be written without quotes; any nonzero flag counts as true.
const char* JsonFlag(int iFlag) { return iFlag != 0 ? "true" : "false"; }

// The JSON object vekmat writes for iDomain: no knowledge type is
// registered in the inspector's process.
std::string JsonOf(const ExpectedDomain& iDomain) {
  // The result is compared as text, so the order of the keys matters as much as their values.
  // Strings go in unescaped, which means a table entry must not hold a quote, a backslash or a
  // control character.
  std::ostringstream json;
  json << "{\"index\":" << iDomain.index << ",\"type\":\"" << iDomain.type << "\",\"disc\":\""
       << iDomain.disc << "\",\"appFeature\":\"" << iDomain.appFeature << "\",\"plmNewLateType\":\""
       << iDomain.plmNewLateType << "\",\"isKTA\":" << JsonFlag(iDomain.isKTA)
       << ",\"isCore\":true,\"isCovering\":" << JsonFlag(iDomain.isCovering) << ",\"navIcon\":\""
       << iDomain.navIcon << "\",\"navIcon32\":\"" << iDomain.navIcon32 << "\",\"nls\":\""
       << iDomain.nls << "\",\"hasLqeType\":false}";
  return json.str();
}

std::string JsonArrayOf(const std::vector<ExpectedDomain>& iDomains) {
  std::string json = "[";
  for (const ExpectedDomain& domain : iDomains) {
    // The text is just "[" before the first object, so its size of 1 holds the comma back once;
    // two domains give [A,B]. An empty list would give [].
    if (json.size() > 1) json += ',';
    json += JsonOf(domain);
  }
  return json + "]\n";
}

TEST(VEKMatDomainsCommandTest, JsonWithoutPluginsListsTheBuiltInDomains) {
  const VEKChildResult run = RunDomains({"--json"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, JsonArrayOf({std::begin(kBuiltIn), std::end(kBuiltIn)}));
}

// The sample plugin by path, by path with --load=, and by its short name,
// which the tool finds in the build tree's plugin directory.
TEST(VEKMatDomainsCommandTest, JsonWithTheSamplePluginAddsItsDomainSixth) {
  std::vector<ExpectedDomain> expected(std::begin(kBuiltIn), std::end(kBuiltIn));
  expected.push_back(kSample);
  // The first entry spells out its type because the loop deduces the element type from the list,
  // and inner braces alone would give it nothing to deduce from.
  for (const std::vector<std::string>& load :
       {std::vector<std::string>{"--load", VEK_SAMPLE_PLUGIN_PATH},
        {std::string("--load=") + VEK_SAMPLE_PLUGIN_PATH},
        {"--load", "sample"},
        {"--load=sample"}}) {
    // The last element differs in all four forms, so it tells which one failed.
    SCOPED_TRACE(load.back());
    std::vector<std::string> args = load;
    args.push_back("--json");
    const VEKChildResult run = RunDomains(args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, JsonArrayOf(expected));
  }
}

// The default table fits a 100-column terminal; --wide adds the long columns.
TEST(VEKMatDomainsCommandTest, TableHasAHeaderAndOneLinePerDomain) {
  // A null option stands for the default layout and adds no argument.
  struct Layout {
    const char* option;
    std::size_t maxWidth;
    bool hasIcons;
  };
  for (const Layout& layout : {Layout{nullptr, 100, false}, Layout{"--wide", 1000, true}}) {
    SCOPED_TRACE(layout.option != nullptr ? layout.option : "default");
    std::vector<std::string> args = {"--load", VEK_SAMPLE_PLUGIN_PATH};
    if (layout.option != nullptr) args.push_back(layout.option);
    const VEKChildResult run = RunDomains(args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::istringstream lines(run.out);
    std::string header;
    ASSERT_TRUE(std::getline(lines, header));
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(header.rfind("INDEX  TYPE", 0), 0u) << header;
    EXPECT_LE(header.size(), layout.maxWidth) << header;
    // Comparing two booleans checks both directions: the wide header must have the column and the
    // default one must not.
    EXPECT_EQ(header.find("NAV_ICON_32") != std::string::npos, layout.hasIcons) << header;
    // Offsets in the header tell where the cells of each row begin. The disc offset is asserted
    // before use because compare throws when its position lies past the end of the line; the icon
    // offset is read only in the wide layout.
    const std::size_t discColumn = header.find("DISC");
    const std::size_t iconColumn = header.find("NAV_ICON_32");
    ASSERT_NE(discColumn, std::string::npos);
    std::vector<ExpectedDomain> expected(std::begin(kBuiltIn), std::end(kBuiltIn));
    expected.push_back(kSample);
    for (const ExpectedDomain& domain : expected) {
      SCOPED_TRACE(domain.type);
      std::string line;
      // Each pass takes the next line, so the rows must come in the order of the expected list.
      ASSERT_TRUE(std::getline(lines, line));
      EXPECT_LE(line.size(), layout.maxWidth) << line;
      // The space after the number keeps index 1 from matching a row that starts with 10.
      EXPECT_EQ(line.rfind(std::to_string(domain.index) + ' ', 0), 0u) << line;
      // Looks at as many characters as the expected value has, so padding after it is ignored but
      // a shifted column fails.
      EXPECT_EQ(line.compare(discColumn, std::string(domain.disc).size(), domain.disc), 0) << line;
      if (layout.hasIcons) {
        EXPECT_EQ(line.compare(iconColumn, std::string(domain.navIcon32).size(), domain.navIcon32),
                  0)
            << line;
      }
      // The last cell has to end the line, with no padding behind it.
      EXPECT_EQ(line.substr(line.size() - 2), "no") << "no knowledge type: " << line;
    }
    std::string rest;
    // The newline that ends the last row does not count as a further line, so reading fails here
    // unless a seventh row or other text follows.
    EXPECT_FALSE(std::getline(lines, rest)) << "unexpected line: " << rest;
  }
}

TEST(VEKMatDomainsCommandTest, BadArgumentsFailWithAMessage) {
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    // Given without the "vekmat domains: " prefix, which the check below adds.
    std::string message;
  };
  const std::string missing = "/nonexistent/libNoSuchDomain.so";
  // Exit code 1 goes with a plugin that cannot be loaded, 2 with arguments that are wrong in
  // themselves. The last row puts a usable --load before a bad option, which must still be
  // reported as a usage error.
  const Case cases[] = {
      {{"--load", missing, "--json"},
       1,
       "cannot load plugin '" + missing + "': cannot open it: No such file or directory"},
      {{"--load"}, 2, "--load needs a plugin path"},
      {{"--load", "", "--json"}, 2, "--load needs a plugin path, not an empty one"},
      {{"--load=", "--json"}, 2, "--load needs a plugin path, not an empty one"},
      {{"--jsn"}, 2, "unknown option '--jsn'"},
      {{"--load", "sample", "--jsn"}, 2, "unknown option '--jsn'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const VEKChildResult run = RunDomains(c.args);
    EXPECT_EQ(run.exitCode, c.exitCode);
    // Stdout stays empty on failure, also when --json was asked for, so a reader never gets
    // partial output.
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("vekmat domains: " + c.message), std::string::npos) << run.err;
  }
}

}  // namespace
