// A fresh directory for message catalogs under the test's temporary
// directory, with VEK_MSGCATALOG_PATH set for the test. Both are put back
// when the object goes: the directory removed, the variable restored (or
// unset, when it was unset).
#ifndef TESTS_SUPPORT_VEKSCRATCHCATALOGS_H
#define TESTS_SUPPORT_VEKSCRATCHCATALOGS_H

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include <gtest/gtest.h>

class VEKScratchCatalogs {
 public:
  // The directory is named after iPrefix; the variable names it alone.
  explicit VEKScratchCatalogs(const std::string& iPrefix) {
    if (const char* saved = std::getenv("VEK_MSGCATALOG_PATH")) _savedPath = saved;
    std::string pattern =
        (std::filesystem::path(testing::TempDir()) / (iPrefix + ".XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) {
      ADD_FAILURE() << "cannot make " << pattern;
      return;
    }
    _root = std::filesystem::canonical(pattern);
    SetPath(_root.string());
  }
  ~VEKScratchCatalogs() {
    if (_savedPath)
      setenv("VEK_MSGCATALOG_PATH", _savedPath->c_str(), 1);
    else
      unsetenv("VEK_MSGCATALOG_PATH");
    std::error_code ignored;
    if (!_root.empty()) std::filesystem::remove_all(_root, ignored);
  }
  VEKScratchCatalogs(const VEKScratchCatalogs&) = delete;
  VEKScratchCatalogs& operator=(const VEKScratchCatalogs&) = delete;

  const std::filesystem::path& Root() const noexcept { return _root; }

  // Sets VEK_MSGCATALOG_PATH to iPath for the rest of the test.
  static void SetPath(const std::string& iPath) {
    EXPECT_EQ(setenv("VEK_MSGCATALOG_PATH", iPath.c_str(), 1), 0) << iPath;
  }

 private:
  std::optional<std::string> _savedPath;
  std::filesystem::path _root;
};

#endif  // TESTS_SUPPORT_VEKSCRATCHCATALOGS_H
