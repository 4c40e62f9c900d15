// Message catalogs: texts read from NAME.nls files on VEK_MSGCATALOG_PATH and
// registered in-process, defaults, parameters and names that are not files.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <VEKSystem/VEKMsgCatalog.h>
#include <VEKSystem/VEKSystemTestKit.h>

namespace {

namespace fs = std::filesystem;

// Two catalog directories in a fresh temporary directory, put on
// VEK_MSGCATALOG_PATH for the test; the variable is restored afterwards.
class VEKSystemMsgCatalog : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::path(testing::TempDir()) / "VEKSystemMsgCatalog.XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr) << pattern;
    _root = pattern;
    _first = _root / "first";
    _second = _root / "second";
    fs::create_directories(_first / "sub");
    fs::create_directories(_second);
    if (const char* saved = std::getenv("VEK_MSGCATALOG_PATH")) _savedPath = saved;
    // The empty entry must be skipped, not taken for the current directory.
    const std::string path = _first.string() + "::" + _second.string();
    ASSERT_EQ(setenv("VEK_MSGCATALOG_PATH", path.c_str(), 1), 0);
  }

  void TearDown() override {
    if (_savedPath)
      setenv("VEK_MSGCATALOG_PATH", _savedPath->c_str(), 1);
    else
      unsetenv("VEK_MSGCATALOG_PATH");
    std::error_code ignored;
    fs::remove_all(_root, ignored);
  }

  static void Write(const fs::path& iFile, const std::string& iContent) {
    std::ofstream(iFile) << iContent;
  }

  static std::string Build(const char* iCatalog, const char* iKey,
                           const std::vector<std::string>& iParams = {},
                           const char* iDefault = "") {
    std::vector<VEKUnicodeString> params(iParams.begin(), iParams.end());
    return VEKMsgCatalog::BuildMessage(iCatalog, iKey, params.empty() ? nullptr : params.data(),
                                       static_cast<int>(params.size()), iDefault, nullptr)
        .Text();
  }

  fs::path _root;
  fs::path _first;
  fs::path _second;
  std::optional<std::string> _savedPath;
};

TEST_F(VEKSystemMsgCatalog, AnswersFileTextsDefaultsAndKeys) {
  Write(_first / "Main.nls",
        "// Texts of the catalog tests\n"
        "# another comment\n"
        "\n"
        "Greeting = \"Hello\";\n"
        "  Spaced   =   \"  padded  \";\n"
        "Escaped = \"say \\\"hi\\\" \\\\ back\\nnext\";\n"
        "Meeting = \"/P1 meets /P2, /P1 leaves\";\n"
        "Eleven = \"/P11 /P10 /P1\";\n"
        "Broken = \"no closing quote;\n"
        "NoQuotes = plain;\n");
  Write(_second / "Main.nls", "Greeting = \"Hidden by the first directory\";\n");
  Write(_second / "Only.nls", "Greeting = \"From the second directory\";\n");
  Write(_first / "sub" / "Inner.nls", "Greeting = \"Inside a subdirectory\";\n");
  Write(_root / "Outside.nls", "Greeting = \"Outside the catalog directories\";\n");

  const std::vector<std::string> kEleven = {"v1", "v2", "v3", "v4",  "v5", "v6",
                                            "v7", "v8", "v9", "v10", "v11"};
  const struct {
    const char* name;
    const char* catalog;
    const char* key;
    std::vector<std::string> params;
    const char* defaultText;
    std::string expected;
  } kCases[] = {
      // clang-format off
      {"text of the first directory", "Main", "Greeting", {}, "", "Hello"},
      {"spaces around the entry", "Main", "Spaced", {}, "", "  padded  "},
      {"escapes", "Main", "Escaped", {}, "", "say \"hi\" \\ back\nnext"},
      {"parameters", "Main", "Meeting", {"Ann", "Bob"}, "", "Ann meets Bob, Ann leaves"},
      // A parameter's text is copied as it is, never scanned for markers.
      {"parameter marker", "Main", "Meeting", {"a/P2", "/P1"}, "", "a/P2 meets /P1, a/P2 leaves"},
      {"missing parameter", "Main", "Meeting", {"Ann"}, "", "Ann meets /P2, Ann leaves"},
      {"two-digit parameters", "Main", "Eleven", kEleven, "", "v11 v10 v1"},
      {"later directory", "Only", "Greeting", {}, "", "From the second directory"},
      {"missing key with a default", "Main", "Absent", {}, "Fallback", "Fallback"},
      {"missing key without a default", "Main", "Absent", {}, "", "Absent"},
      {"unterminated text is no entry", "Main", "Broken", {}, "", "Broken"},
      {"unquoted text is no entry", "Main", "NoQuotes", {}, "", "NoQuotes"},
      {"missing catalog", "NoSuchCatalog", "Greeting", {}, "", "Greeting"},
      {"parent directory", "../Outside", "Greeting", {}, "Refused", "Refused"},
      {"subdirectory", "sub/Inner", "Greeting", {}, "", "Greeting"},
      {"empty catalog name", "", "Greeting", {}, "", "Greeting"},
      // clang-format on
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    EXPECT_EQ(Build(test.catalog, test.key, test.params, test.defaultText), test.expected);
  }
}

TEST_F(VEKSystemMsgCatalog, RegisteredTextsTakePrecedenceOverFiles) {
  Write(_first / "Main.nls", "Greeting = \"From the file\";\n");
  {
    VEKSystemTestKit::ScopedCatalogText registered("Main", "Greeting", "Registered /P1");
    VEKSystemTestKit::ScopedCatalogText newOnly("Main", "Extra", "Only registered");
    EXPECT_EQ(Build("Main", "Greeting", {"text"}), "Registered text");
    EXPECT_EQ(Build("Main", "Extra"), "Only registered");
  }
  EXPECT_EQ(Build("Main", "Greeting"), "From the file");
  EXPECT_EQ(Build("Main", "Extra"), "Extra");
}

}  // namespace
