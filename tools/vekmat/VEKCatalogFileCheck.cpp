#include "VEKCatalogFileCheck.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>

#include "VEKUtf8.h"

namespace {

const char kNotAnEntry[] = "not a 'key = \"text\";' line";

// Strips spaces and tabs only, as line ends are already cut off by CheckContent. A text of nothing
// but blanks gives an empty string.
std::string Trim(const std::string& iText) {
  const std::size_t first = iText.find_first_not_of(" \t");
  if (first == std::string::npos) return std::string();
  const std::size_t last = iText.find_last_not_of(" \t");
  return iText.substr(first, last - first + 1);
}

// Steps by the length SequenceAt returns, which must be above zero for the loop to end. An empty
// text passes.
bool IsUtf8(const std::string& iText) {
  for (std::size_t i = 0; i < iText.size();) {
    bool wellFormed = true;
    i += VEKUtf8::SequenceAt(iText, i, wellFormed);
    if (!wellFormed) return false;
  }
  return true;
}

// Parses one line as the reader does; a problem text when it is no clean
// entry (oTaken then says whether the reader still takes its text).
std::string ParseLine(const std::string& iLine, std::string& oKey, std::string& oText,
                      bool& oTaken) {
  oTaken = false;
  // The first equals sign splits the line, so a text may contain one but a key may not: a = "b=c"
  // gives key a and text b=c.
  const std::size_t equals = iLine.find('=');
  if (equals == std::string::npos) return kNotAnEntry;
  oKey = Trim(iLine.substr(0, equals));
  std::size_t at = iLine.find_first_not_of(" \t", equals + 1);
  if (oKey.empty() || at == std::string::npos || iLine[at] != '"') return kNotAnEntry;
  // The caller reuses one string for all lines, so the previous text has to go first.
  oText.clear();
  for (++at; at < iLine.size(); ++at) {
    const char c = iLine[at];
    if (c == '"') {
      oTaken = true;
      // Blanks before the semicolon are accepted. Without the semicolon the line is reported, yet
      // oTaken is already true and the text still counts.
      if (Trim(iLine.substr(at + 1)) == ";") return std::string();
      return std::string(kNotAnEntry) + ": what follows the text is ignored";
    }
    // Backslash and n become a newline; any other escaped character stands for itself, so an
    // escaped quote does not end the text. A backslash at the very end of the line is kept as it
    // is.
    if (c == '\\' && at + 1 < iLine.size()) {
      const char escaped = iLine[++at];
      oText += escaped == 'n' ? '\n' : escaped;
    } else {
      oText += c;
    }
  }
  return "unterminated text";
}

}  // namespace

VEKCatalogFileCheck VEKCatalogFileCheck::CheckContent(const std::string& iContent) {
  VEKCatalogFileCheck check;
  check.readable = true;
  static const char kByteOrderMark[] = "\xEF\xBB\xBF";
  std::size_t start = 0;
  // The mark is skipped after being reported, or it would become part of the first line's key.
  if (iContent.compare(0, 3, kByteOrderMark) == 0) {
    check.problems.push_back({1, "a byte-order mark opens the file"});
    start = 3;
  }
  std::map<std::string, std::size_t> lineOfKey;
  std::string key, text;
  for (std::size_t line = 1; start < iContent.size(); ++line) {
    std::size_t end = iContent.find_first_of("\r\n", start);
    if (end == std::string::npos) end = iContent.size();
    const std::string raw = iContent.substr(start, end - start);
    // A carriage return and line feed together count as one line end, and either alone also ends a
    // line. In "a\r\nb" the first line ends at 1 and the next starts at 3. At the end of the
    // content, start moves past the size and the loop stops.
    start = end + (iContent.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    // Reported without skipping the line, so one line can yield this problem and a parse problem.
    if (!IsUtf8(raw)) check.problems.push_back({line, "invalid UTF-8"});
    const std::string trimmed = Trim(raw);
    if (trimmed.empty() || trimmed[0] == '#' || trimmed.compare(0, 2, "//") == 0) continue;
    bool taken = false;
    const std::string problem = ParseLine(trimmed, key, text, taken);
    if (!problem.empty()) check.problems.push_back({line, problem});
    if (!taken) continue;
    const auto known = lineOfKey.find(key);
    if (known != lineOfKey.end()) {
      check.problems.push_back({line, "duplicate key '" + key + "': the text of line " +
                                          std::to_string(known->second) + " wins"});
      continue;
    }
    lineOfKey.emplace(key, line);
    check.texts.emplace_back(key, text);
  }
  return check;
}

VEKCatalogFileCheck VEKCatalogFileCheck::Check(const std::string& iPath) {
  VEKCatalogFileCheck check;
  // Non-blocking, so that a FIFO cannot hang the open.
  const int fd = open(iPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    check.problems.push_back({0, std::string("cannot be read: ") + std::strerror(errno)});
    return check;
  }
  struct stat status {};
  std::string problem;
  // The status is taken from the open descriptor, not the path, so it describes the very file that
  // is read below.
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    problem = "not a regular file";
  } else if (static_cast<unsigned long long>(status.st_size) > kVEKCatalogSizeCap) {
    problem = std::to_string(status.st_size) + " bytes, more than the reader's cap of " +
              std::to_string(kVEKCatalogSizeCap) + " bytes";
  }
  std::string content;
  char chunk[16384];
  // A problem found above skips the loop and goes straight to close, which the paths after a
  // successful open share.
  while (problem.empty()) {
    const ssize_t got = read(fd, chunk, sizeof chunk);
    if (got == 0) break;
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      problem = std::string("cannot be read: ") + std::strerror(errno);
      break;
    }
    content.append(chunk, static_cast<std::size_t>(got));
    // Checked again while reading, since the file may grow after fstat. Memory stays within one
    // chunk of the cap, and a file of exactly the cap is accepted.
    if (content.size() > kVEKCatalogSizeCap)
      problem = "more than the reader's cap of " + std::to_string(kVEKCatalogSizeCap) + " bytes";
  }
  close(fd);
  if (!problem.empty()) {
    check.problems.push_back({0, problem});
    return check;
  }
  return CheckContent(content);
}
