// `vekmat domains --load` with plugins that must not take the tool down:
// files that are no loadable shared object (truncated, empty, not ELF) are
// refused before dlopen sees them, and plugins whose initialisation throws,
// crashes or ends the process are reported. Either way the tool exits with 1,
// names the plugin and writes no report.
#include <elf.h>
#include <link.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/VEKChildProcess.h"

#ifndef VEKMAT_PATH
#error "VEKMAT_PATH must give the path of the built vekmat"
#endif
#if !defined(VEK_THROWING_PLUGIN_PATH) || !defined(VEK_CRASHING_PLUGIN_PATH) || \
    !defined(VEK_EXITING_PLUGIN_PATH)
#error "the paths of the broken plugins must be given"
#endif

namespace {

VEKChildResult RunDomains(const std::vector<std::string>& iPlugins) {
  std::vector<std::string> argv = {VEKMAT_PATH, "domains", "--json"};
  for (const std::string& plugin : iPlugins) argv.insert(argv.end(), {"--load", plugin});
  return VEKRunChild(argv, {{"VEK_MSGCATALOG_PATH", std::nullopt}});
}

std::string ReadFile(const std::string& iPath) {
  std::ifstream in(iPath, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Where to cut iElf so that the page holding the start of its last loadable
// segment is gone: the loader would map that page past the end of the file,
// and the first touch of it raises SIGBUS. 0 when iElf is not such a file.
std::size_t CutBeforeTheLastSegment(const std::string& iElf) {
  constexpr std::size_t kPage = 4096;
  ElfW(Ehdr) header;
  if (iElf.size() < sizeof header) return 0;
  std::memcpy(&header, iElf.data(), sizeof header);
  std::size_t lastOffset = 0;
  for (std::size_t i = 0; i < header.e_phnum; ++i) {
    ElfW(Phdr) segment;
    const std::size_t at = header.e_phoff + i * sizeof segment;
    if (at + sizeof segment > iElf.size()) return 0;
    std::memcpy(&segment, iElf.data() + at, sizeof segment);
    if (segment.p_type == PT_LOAD) lastOffset = std::max<std::size_t>(lastOffset, segment.p_offset);
  }
  return lastOffset / kPage * kPage;
}

// A directory of its own for the files one test writes, removed with them.
class ScratchDirectory {
 public:
  ScratchDirectory() {
    std::string pattern = testing::TempDir() + "vekmat_plugins_XXXXXX";
    if (mkdtemp(&pattern[0]) != nullptr) _path = pattern;
  }
  ~ScratchDirectory() {
    for (const std::string& file : _files) unlink(file.c_str());
    if (!_path.empty()) rmdir(_path.c_str());
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::string& Path() const { return _path; }

  // Writes iContent to the file iName and answers its path.
  std::string Write(const std::string& iName, const std::string& iContent) {
    const std::string path = _path + '/' + iName;
    std::ofstream(path, std::ios::binary) << iContent;
    _files.push_back(path);
    return path;
  }

 private:
  std::string _path;
  std::vector<std::string> _files;
};

TEST(VEKMatInspectorPluginTest, FilesThatAreNoLoadableSharedObjectAreRefusedBeforeLoading) {
  ScratchDirectory scratch;
  ASSERT_FALSE(scratch.Path().empty()) << "cannot make a scratch directory";
  // Cuts of a real plugin: its program header table claims what the cut lost.
  const std::string plugin = ReadFile(VEK_THROWING_PLUGIN_PATH);
  const std::size_t cut = CutBeforeTheLastSegment(plugin);
  ASSERT_GT(cut, 80u) << "the plugin has no loadable segment past its first page";
  struct Case {
    std::string path;
    std::string reason;
  };
  // The same plugin marked as built for another machine: the loader would
  // only say "No such file or directory".
  ElfW(Ehdr) header;
  std::memcpy(&header, plugin.data(), sizeof header);
  const bool onArm64 = header.e_machine == EM_AARCH64;
  header.e_machine = onArm64 ? EM_X86_64 : EM_AARCH64;
  std::string foreign = plugin;
  std::memcpy(&foreign[0], &header, sizeof header);
  const Case cases[] = {
      {scratch.Write("foreign.so", foreign),
       std::string("built for ") + (onArm64 ? "x86-64" : "AArch64") + ", not for this machine ("},
      {scratch.Write("truncated.so", plugin.substr(0, cut)), "truncated: a loadable segment of "},
      {scratch.Write("header.so", plugin.substr(0, 80)),
       "truncated: the program header table ends past the end of the file"},
      {scratch.Write("empty.so", ""), "not an ELF file: too short for an ELF header"},
      {scratch.Write("text.so", std::string(200, 'x')), "not an ELF file"},
      {scratch.Path(), "not a regular file"},
      {scratch.Path() + "/missing.so", "cannot open it: No such file or directory"},
      // A bare name is an example plugin's or a file's in the current directory.
      {"vekmat_nosuchname",
       "no such file in the current directory, and no example plugin "
       "(sample, sample-services)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const VEKChildResult run = RunDomains({c.path});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("vekmat domains: cannot load plugin '" + c.path + "': " + c.reason),
              std::string::npos)
        << run.err;
  }
}

TEST(VEKMatInspectorPluginTest, APluginThatFailsWhileLoadingIsReported) {
  struct Case {
    const char* path;
    const char* reason;
  };
  // How a crash is reported depends on the sanitizer that catches it.
  const Case cases[] = {
      {VEK_THROWING_PLUGIN_PATH, "it threw std::runtime_error: initialisation failed on purpose"},
      {VEK_CRASHING_PLUGIN_PATH, "it "},
      {VEK_EXITING_PLUGIN_PATH, "it ended the process with exit status 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::vector<std::string> plugins;
#ifdef VEK_SAMPLE_PLUGIN_PATH
    plugins.push_back(VEK_SAMPLE_PLUGIN_PATH);  // a good plugin first changes nothing
#endif
    plugins.push_back(c.path);
    const VEKChildResult run = RunDomains(plugins);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(std::string("vekmat domains: plugin '") + c.path +
                           "' failed while loading: " + c.reason),
              std::string::npos)
        << run.err;
  }
}

#ifdef VEK_CHECK_PLUGIN_DIR
// A domain manager a plugin registered that the registry did not use is
// named on stderr with why; the registry is printed as it is.
TEST(VEKMatInspectorPluginTest, ADomainManagerTheRegistryDidNotUseIsNamed) {
  const std::string dir = VEK_CHECK_PLUGIN_DIR;
  const std::string acoustic = dir + "/libVEKCheckPlugin_unasked_manager.so";
  const std::string shadow = dir + "/libVEKCheckPlugin_shadow.so";
  const std::string deaf = dir + "/libVEKCheckPlugin_deaf_implementation.so";
  const VEKChildResult run =
      VEKRunChild({VEKMAT_PATH, "domains", "--load", acoustic, "--load", shadow, "--load", deaf});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("dsc_matref_rep_Sample"), std::string::npos) << run.out;
  EXPECT_EQ(run.err,
            "vekmat domains: the registry did not use the domain manager "
            "'dsc_matref_rep_Acoustic_MaterialDomainManager' of plugin '" +
                acoustic +
                "': 'dsc_matref_rep_Acoustic' is no built-in discipline or type, and the "
                "registry adds a domain only for the extension candidates "
                "'dsc_matref_rep_Sample', 'dsc_matref_rep_RDM_DAV' and 'dsc_matref_rep_Zelvo'\n"
                "vekmat domains: the registry did not use the domain manager "
                "'dsc_matref_rep_Sample_MaterialDomainManager' of plugin '" +
                shadow + "': a later registration for the same late type hides it\n");
}
#endif

}  // namespace
