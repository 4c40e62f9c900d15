/*
 * Reads a message catalog file into memory and turns its lines into a map from key to text. The
 * file is opened, checked to be a regular one and read to its end in chunks; only then is the
 * whole content split into lines and parsed. Lines that are not entries are skipped without
 * failing the read. The descriptor is closed by its owner object on each return.
 */
#include "VEKMsgCatalogFile.h"

#include <cerrno>
#include <cstddef>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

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

std::string Trim(const std::string& iText) {
  const std::size_t first = iText.find_first_not_of(" \t\r");
  if (first == std::string::npos) return std::string();
  const std::size_t last = iText.find_last_not_of(" \t\r");
  return iText.substr(first, last - first + 1);
}

// Parses one 'Key = "Text";' line; false for anything else.
bool ParseEntry(const std::string& iLine, std::string& oKey, std::string& oText) {
  // The key ends at the first equals sign, so Title = "a=b"; gives key Title and text a=b.
  const std::size_t equals = iLine.find('=');
  if (equals == std::string::npos) return false;
  oKey = Trim(iLine.substr(0, equals));
  std::size_t at = iLine.find_first_not_of(" \t", equals + 1);
  if (oKey.empty() || at == std::string::npos || iLine[at] != '"') return false;
  oText.clear();
  for (++at; at < iLine.size(); ++at) {
    const char c = iLine[at];
    if (c == '"') return true;
    if (c == '\\' && at + 1 < iLine.size()) {
      const char escaped = iLine[++at];
      oText += escaped == 'n' ? '\n' : escaped;
    } else {
      oText += c;
    }
  }
  return false;  // unterminated text
}

VEKMsgCatalogFile::Texts Parse(const std::string& iContent) {
  static const char kByteOrderMark[] = "\xEF\xBB\xBF";
  // compare clips to the content's length, so a file shorter than 3 bytes simply does not match.
  std::size_t start = iContent.compare(0, 3, kByteOrderMark) == 0 ? 3 : 0;
  VEKMsgCatalogFile::Texts texts;
  std::string key, text;
  while (start < iContent.size()) {
    std::size_t end = iContent.find('\n', start);
    if (end == std::string::npos) end = iContent.size();
    const std::string trimmed = Trim(iContent.substr(start, end - start));
    // For a last line without a line feed, end is the size, so start passes it and the loop ends.
    start = end + 1;
    if (trimmed.empty() || trimmed[0] == '#' || trimmed.compare(0, 2, "//") == 0) continue;
    if (ParseEntry(trimmed, key, text)) texts.emplace(key, text);
  }
  return texts;
}

}  // namespace

bool VEKMsgCatalogFile::Read(const std::string& iPath, Texts& oTexts) {
  // Without O_NONBLOCK, opening a FIFO would wait for a writer for ever.
  const Descriptor file(open(iPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (file.Get() < 0) return false;
  struct stat status;
  // The check is on the open descriptor, not the path, so the file checked is the one read.
  if (fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode)) return false;

  std::string content;
  // The size only sets the first allocation; the loop below reads until end of file, whatever the
  // size was here.
  content.reserve(static_cast<std::size_t>(status.st_size));
  char chunk[16384];
  for (;;) {
    const ssize_t got = read(file.Get(), chunk, sizeof chunk);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    content.append(chunk, static_cast<std::size_t>(got));
  }
  oTexts = Parse(content);
  return true;
}
