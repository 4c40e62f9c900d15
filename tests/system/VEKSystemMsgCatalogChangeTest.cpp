// Message catalog files that change while they are read. This program
// replaces read(2): armed with a catalog file, it lets the first read of a
// descriptor of that file take its bytes, then changes the file (rewritten in
// place, or replaced by a rename) before the reader goes on, as another
// process writing the file at that moment would. A read during which the
// file changed must be read again, or at least never kept.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
  const ssize_t written = write(fd, iContent.data(), iContent.size());
  close(fd);  // before the check, which returns when it fails
  ASSERT_EQ(written, static_cast<ssize_t>(iContent.size())) << iFile;
}

class VEKSystemMsgCatalogChange : public testing::Test {
 protected:
  void SetUp() override {
    _root = _scratch.Root();
    ASSERT_FALSE(_root.empty());
  }

  void TearDown() override { gChangesLeft = 0; }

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

// A writer whose write began before the reader opened the file: the times
// changed when it began, and its bytes arrive during the read without
// changing them again. A shared writable mapping whose pages were written
// before the open does just that: writing them again changes no time. The
// read is torn, with nothing in the file's state to show it, and must not be
// kept.
TEST_F(VEKSystemMsgCatalogChange, KeepsNoReadTornByAWriteThatChangedTheTimesBeforeTheOpen) {
  const std::string newer = Content("new");
  char* mapped = nullptr;
  fs::path file;
  file = Watch("TornUnseen", 1, [&] { std::memcpy(mapped, newer.data(), newer.size()); });
  const int fd = open(file.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(fd, 0) << file;
  void* const mapping = mmap(nullptr, newer.size(), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  close(fd);
  ASSERT_NE(mapping, MAP_FAILED);
  mapped = static_cast<char*>(mapping);
  // Each page written once now, so that writing it again changes no time.
  const long page = sysconf(_SC_PAGESIZE);
  for (std::size_t at = 0; at < newer.size(); at += static_cast<std::size_t>(page))
    mapped[at] = mapped[at];
  struct stat before;
  ASSERT_EQ(stat(file.c_str(), &before), 0);

  Build("TornUnseen", "K0000");  // the call that saw the change: answered from any read
  EXPECT_EQ(gChangesLeft, 0) << "the file was not watched";
  struct stat after;
  ASSERT_EQ(stat(file.c_str(), &after), 0);
  const bool timesKept = before.st_mtim.tv_sec == after.st_mtim.tv_sec &&
                         before.st_mtim.tv_nsec == after.st_mtim.tv_nsec &&
                         before.st_ctim.tv_sec == after.st_ctim.tv_sec &&
                         before.st_ctim.tv_nsec == after.st_ctim.tv_nsec;
  EXPECT_EQ(munmap(mapping, newer.size()), 0);
  if (!timesKept) GTEST_SKIP() << "the file's pages were written back meanwhile: its times changed";
  // What is kept is the file as it is now, whole.
  EXPECT_EQ(Build("TornUnseen", "K0000"), "new 0000");
  EXPECT_EQ(Build("TornUnseen", "K1999"), "new 1999");
}

}  // namespace
