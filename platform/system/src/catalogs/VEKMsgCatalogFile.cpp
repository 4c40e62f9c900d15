#include "catalogs/VEKMsgCatalogFile.h"

#include <cerrno>
#include <cstddef>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <VEKSystem/VEKMsgCatalog.h>
#include <VEKSystem/internal/VEKMsgCatalogScanner.h>
#include <VEKSystem/internal/VEKOs.h>

namespace {

// How often a file is read again, when it changed while it was read or two
// reads disagree.
constexpr int kReadAttempts = 3;

// Closes a descriptor on every way out, exceptions included.
class Descriptor {
 public:
  explicit Descriptor(int iFd) noexcept : _fd(iFd) {}
  ~Descriptor() {
    if (_fd >= 0) close(_fd);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const noexcept { return _fd; }

 private:
  int _fd;
};

// Whether two states of an open file show the same, unchanged file.
bool Unchanged(const struct stat& a, const struct stat& b) noexcept {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
         VEKOsSameFileTimes(a, b);
}

// The texts of the lines whose text counts; the first text of a key wins.
VEKMsgCatalogFile::Texts Parse(const std::string& iContent) {
  VEKMsgCatalogFile::Texts texts;
  VEKMsgCatalogScanner scanner(iContent);
  VEKMsgCatalogLine line;
  while (scanner.Next(line))
    if (line.TextCounts()) texts.Add(std::move(line.key), VEKUnicodeString(line.text));
  return texts;
}

enum class Attempt { kNone, kStable, kChanged };

// One read of iPath into oContent: kChanged when the file changed meanwhile.
Attempt ReadOnce(const std::string& iPath, std::string& oContent) {
  // Without O_NONBLOCK, opening a FIFO would wait for a writer for ever.
  const Descriptor file(open(iPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (file.Get() < 0) return Attempt::kNone;
  struct stat opened;
  if (fstat(file.Get(), &opened) != 0 || !S_ISREG(opened.st_mode)) return Attempt::kNone;
  if (opened.st_size < 0 ||
      static_cast<unsigned long long>(opened.st_size) > VEKMsgCatalog::kMaxFileBytes)
    return Attempt::kNone;

  std::string content;
  content.reserve(static_cast<std::size_t>(opened.st_size));
  char chunk[16384];
  // One byte past the cap shows a file that grew beyond it while read.
  while (content.size() <= VEKMsgCatalog::kMaxFileBytes) {
    const ssize_t got = read(file.Get(), chunk, sizeof chunk);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      return Attempt::kNone;
    }
    content.append(chunk, static_cast<std::size_t>(got));
  }
  // A file that grew past the cap while read is as much too large as one that
  // was so from the start.
  if (content.size() > VEKMsgCatalog::kMaxFileBytes) return Attempt::kNone;
  struct stat after, named;
  const bool same = fstat(file.Get(), &after) == 0 && Unchanged(opened, after) &&
                    content.size() == static_cast<std::size_t>(opened.st_size) &&
                    stat(iPath.c_str(), &named) == 0 && named.st_dev == opened.st_dev &&
                    named.st_ino == opened.st_ino;
  oContent = std::move(content);
  return same ? Attempt::kStable : Attempt::kChanged;
}

}  // namespace

VEKMsgCatalogFile::Outcome VEKMsgCatalogFile::Read(const std::string& iPath, Texts& oTexts) {
  // A write that began before the open changed the times when it began; its
  // bytes may arrive during the read without changing them again. So a read
  // counts as stable only when the next read, itself unchanged, gives the
  // same bytes: a writer still at work changes them between the two.
  std::string content, previous;
  bool previousStable = false;
  Attempt attempt = Attempt::kNone;
  bool stable = false;
  for (int i = 0; i <= kReadAttempts && !stable; ++i) {
    attempt = ReadOnce(iPath, content);
    if (attempt == Attempt::kNone) return Outcome::kNone;
    const bool unchanged = attempt == Attempt::kStable;
    stable = unchanged && previousStable && content == previous;
    previousStable = unchanged;
    previous.swap(content);
  }
  oTexts = Parse(previous);
  return stable ? Outcome::kStable : Outcome::kChanging;
}
