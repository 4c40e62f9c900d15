// Message catalog files that change while they are read. This program
// replaces read(2): armed with a catalog file, it lets the first read of a
// descriptor of that file take its bytes, then changes the file (rewritten in
// place, or replaced by a rename) before the reader goes on, as another
// process writing the file at that moment would. A read during which the
// file changed must be read again, or at least never kept.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include <VEKSystem/VEKMsgCatalog.h>

#include "support/VEKScratchCatalogs.h"

namespace {

namespace fs = std::filesystem;

// The file being watched (its canonical path), how many more changes to
// make, and the change.
std::string gWatched;
int gChangesLeft = 0;
std::function<void()> gChange;

bool IsWatched(int iFd) {
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", iFd);
  char target[PATH_MAX];
  const ssize_t length = readlink(link, target, sizeof target);
  return length > 0 && std::string(target, static_cast<std::size_t>(length)) == gWatched;
}

}  // namespace

// Visible, so that the platform library's calls of read(2) reach it.
extern "C" __attribute__((visibility("default"))) ssize_t read(int iFd, void* oBuffer,
                                                               size_t iCount) {
  const bool change = gChangesLeft > 0 && lseek(iFd, 0, SEEK_CUR) == 0 && IsWatched(iFd);
  const ssize_t got = syscall(SYS_read, iFd, oBuffer, iCount);
  if (change) {
    --gChangesLeft;
    gChange();
  }
  return got;
}

namespace {

constexpr int kKeys = 2000;  // some 50 KB: more than one read

// The catalog whose every text is iTag and the key's number.
std::string Content(const std::string& iTag) {
  std::string content;
  char line[96];
  for (int i = 0; i < kKeys; ++i) {
    std::snprintf(line, sizeof line, "K%04d = \"%s %04d\";\n", i, iTag.c_str(), i);
    content += line;
  }
  return content;
}

void WriteFile(const fs::path& iFile, const std::string& iContent) {
  const int fd = open(iFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0) << iFile;
  ASSERT_EQ(write(fd, iContent.data(), iContent.size()), static_cast<ssize_t>(iContent.size()));
  close(fd);
}

class VEKSystemMsgCatalogChange : public testing::Test {
 protected:
  void SetUp() override {
    _root = _scratch.Root();
    ASSERT_FALSE(_root.empty());
  }

  void TearDown() override {
    gChangesLeft = 0;
  }

  static std::string Build(const std::string& iCatalog, const char* iKey) {
    return VEKMsgCatalog::BuildMessage(VEKString(iCatalog), iKey, nullptr, 0, VEKUnicodeString(),
                                       nullptr)
        .Text();
  }

  // Catalog iName, holding "old" texts, watched for iChanges changes.
  fs::path Watch(const std::string& iName, int iChanges, std::function<void()> iChange) {
    const fs::path file = _root / (iName + ".nls");
    WriteFile(file, Content("old"));
    gWatched = file.string();
    gChange = std::move(iChange);
    gChangesLeft = iChanges;
    return file;
  }

  VEKScratchCatalogs _scratch{"VEKSystemMsgCatalogChange"};
  fs::path _root;
};

// One change during the first read: what is kept is the new file, whole.
TEST_F(VEKSystemMsgCatalogChange, ReadsAFileChangedDuringTheReadAgain) {
  const struct {
    const char* name;
    const char* tag;  // of the new texts
    bool rename;
  } kCases[] = {
      {"RewrittenLonger", "newer", false},
      {"RewrittenSameSize", "new", false},
      {"RenamedOver", "new", true},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    fs::path file;
    file = Watch(test.name, 1, [&] {
      const std::string content = Content(test.tag);
      if (!test.rename) return WriteFile(file, content);
      const fs::path replacement = file.string() + ".new";
      WriteFile(replacement, content);
      fs::rename(replacement, file);
    });
    const std::string tag = test.tag;
    EXPECT_EQ(Build(test.name, "K0000"), tag + " 0000");
    EXPECT_EQ(gChangesLeft, 0) << "the file was not watched";
    EXPECT_EQ(Build(test.name, "K1999"), tag + " 1999");
  }
}

// A file that changes during every read answers that call from a read, but
// is not kept: once it stops changing, the next call reads it whole.
TEST_F(VEKSystemMsgCatalogChange, KeepsNoReadOfAFileThatKeepsChanging) {
  int version = 0;
  fs::path file;
  file =
      Watch("Restless", 1000, [&] { WriteFile(file, Content("v" + std::to_string(++version))); });
  Build("Restless", "K0000");
  gChangesLeft = 0;
  ASSERT_GT(version, 0) << "the file was not watched";
  const std::string last = "v" + std::to_string(version);
  EXPECT_EQ(Build("Restless", "K0000"), last + " 0000");
  EXPECT_EQ(Build("Restless", "K1999"), last + " 1999");
}

}  // namespace
