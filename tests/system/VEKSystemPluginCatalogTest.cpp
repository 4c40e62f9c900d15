// A plugin's own message catalogs: while a plugin loaded with VEKLoadPlugin
// is loaded, the folder "msgcatalog" beside its file (links resolved) ends
// the catalog search path, after VEK_MSGCATALOG_PATH and the installed
// directories; unloading it takes the folder out again.
#include <dlfcn.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <VEKSystem/VEKMsgCatalog.h>
#include <VEKSystem/VEKPlugin.h>

#include "support/VEKScratchCatalogs.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kPlugin = VEK_CATALOG_PLUGIN_PATH;
constexpr const char* kCatalog = "VEKPluginCatalogTest";

void WriteCatalog(const fs::path& iDirectory, const std::string& iText) {
  fs::create_directories(iDirectory);
  std::ofstream(iDirectory / (std::string(kCatalog) + ".nls")) << "Key = \"" << iText << "\";\n";
}

std::string Text() {
  return VEKMsgCatalog::BuildMessage(VEKString(kCatalog), VEKString("Key"), nullptr, 0,
                                     VEKUnicodeString(), nullptr)
      .ConvertToChar();
}

// The scratch directory (VEK_MSGCATALOG_PATH, empty) with a copy of the
// plugin in plugin/ and its catalog in plugin/msgcatalog.
class VEKSystemPluginCatalogTest : public testing::Test {
 protected:
  VEKSystemPluginCatalogTest() : _scratch("VEKSystemPluginCatalogTest") {
    fs::create_directories(PluginDirectory());
    fs::copy_file(kPlugin, PluginFile());
    WriteCatalog(PluginDirectory() / "msgcatalog", "beside the plugin");
  }
  fs::path PluginDirectory() const { return _scratch.Root() / "plugin"; }
  fs::path PluginFile() const { return PluginDirectory() / fs::path(kPlugin).filename(); }
  const fs::path& Root() const { return _scratch.Root(); }

 private:
  VEKScratchCatalogs _scratch;
};

TEST_F(VEKSystemPluginCatalogTest, CatalogBesideThePluginAnswersWhileItIsLoaded) {
  const std::vector<std::string> before = VEKMsgCatalog::SearchDirectories();
  EXPECT_EQ(Text(), "Key");  // looked for, not found: remembered missing

  VEKPlugin* plugin = VEKLoadPlugin(PluginFile().c_str());
  ASSERT_NE(plugin, nullptr) << dlerror();
  EXPECT_EQ(Text(), "beside the plugin");
  // Last, after the variable's and the installed directories.
  std::vector<std::string> expected = before;
  expected.push_back((PluginDirectory() / "msgcatalog").string());
  EXPECT_EQ(VEKMsgCatalog::SearchDirectories(), expected);

  VEKUnloadPlugin(plugin);
  EXPECT_EQ(Text(), "Key");
  EXPECT_EQ(VEKMsgCatalog::SearchDirectories(), before);
}

TEST_F(VEKSystemPluginCatalogTest, PlatformDirectoriesComeFirst) {
  WriteCatalog(Root(), "from VEK_MSGCATALOG_PATH");
  VEKPlugin* plugin = VEKLoadPlugin(PluginFile().c_str());
  ASSERT_NE(plugin, nullptr) << dlerror();
  EXPECT_EQ(Text(), "from VEK_MSGCATALOG_PATH");
  VEKUnloadPlugin(plugin);
}

TEST_F(VEKSystemPluginCatalogTest, FolderIsBesideTheResolvedFileNotTheLink) {
  const fs::path links = Root() / "links";
  fs::create_directories(links);
  fs::create_symlink(PluginFile(), links / "libLinked.so");
  WriteCatalog(links / "msgcatalog", "beside the link");
  VEKPlugin* plugin = VEKLoadPlugin((links / "libLinked.so").c_str());
  ASSERT_NE(plugin, nullptr) << dlerror();
  EXPECT_EQ(Text(), "beside the plugin");
  VEKUnloadPlugin(plugin);
}

TEST_F(VEKSystemPluginCatalogTest, TwoHandlesOnOnePluginKeepTheFolderUntilTheLast) {
  VEKPlugin* first = VEKLoadPlugin(PluginFile().c_str());
  VEKPlugin* second = VEKLoadPlugin(PluginFile().c_str());
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  const std::vector<std::string> both = VEKMsgCatalog::SearchDirectories();
  EXPECT_EQ(std::count(both.begin(), both.end(), (PluginDirectory() / "msgcatalog").string()), 1);
  VEKUnloadPlugin(first);
  EXPECT_EQ(Text(), "beside the plugin");
  VEKUnloadPlugin(second);
  EXPECT_EQ(Text(), "Key");
}

}  // namespace
