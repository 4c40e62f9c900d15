#include "VEKCatalogFileCheck.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>

#include <VEKSystem/internal/VEKMsgCatalogScanner.h>
#include <VEKSystem/internal/VEKUtf8Sequence.h>

namespace {

const char kNotAnEntry[] = "not a 'key = \"text\";' line";
const char kTrailingText[] = "not a 'key = \"text\";' line: what follows the text is ignored";

// What is wrong with a line of the form iForm, or null when nothing is.
const char* ProblemOf(VEKMsgCatalogLine::Form iForm) {
  // Without a default label, compilers can warn when a new form is not handled here.
  switch (iForm) {
    case VEKMsgCatalogLine::Form::kTrailing:
      return kTrailingText;
    case VEKMsgCatalogLine::Form::kUnterminated:
      return "unterminated text";
    case VEKMsgCatalogLine::Form::kNoEntry:
      return kNotAnEntry;
    case VEKMsgCatalogLine::Form::kSkipped:
    case VEKMsgCatalogLine::Form::kEntry:
      break;
  }
  return nullptr;
}

}  // namespace

VEKCatalogFileCheck VEKCatalogFileCheck::CheckContent(const std::string& iContent) {
  VEKCatalogFileCheck check;
  check.readable = true;
  VEKMsgCatalogScanner scanner(iContent);
  if (scanner.OpensWithByteOrderMark())
    check.problems.push_back({1, "a byte-order mark opens the file"});
  // Maps each key to the line of its first text, for the duplicate message.
  std::map<std::string, std::size_t> lineOfKey;
  VEKMsgCatalogLine line;
  while (scanner.Next(line)) {
    // Tested apart from the form, so one line can yield two problems, and an entry with invalid
    // UTF-8 may still be kept.
    if (!VEKIsWellFormedUtf8(line.raw)) check.problems.push_back({line.number, "invalid UTF-8"});
    if (const char* problem = ProblemOf(line.form))
      check.problems.push_back({line.number, problem});
    // A line whose text does not count neither claims its key nor is reported as a duplicate.
    if (!line.TextCounts()) continue;
    const auto known = lineOfKey.find(line.key);
    if (known != lineOfKey.end()) {
      check.problems.push_back({line.number, "duplicate key '" + line.key + "': the text of line " +
                                                 std::to_string(known->second) + " wins"});
      continue;
    }
    lineOfKey.emplace(line.key, line.number);
    check.texts.emplace_back(line.key, line.text);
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
  // Asks the open descriptor, not the path, so the answer concerns the very file that is read.
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    problem = "not a regular file";
  } else if (static_cast<unsigned long long>(status.st_size) > kVEKCatalogSizeCap) {
    problem = std::to_string(status.st_size) + " bytes, more than the reader's cap of " +
              std::to_string(kVEKCatalogSizeCap) + " bytes";
  }
  std::string content;
  char chunk[16384];
  // A problem found above skips the loop. The size is tested again after each chunk because the
  // file may grow meanwhile; content thus exceeds the cap by at most one chunk.
  while (problem.empty()) {
    const ssize_t got = read(fd, chunk, sizeof chunk);
    if (got == 0) break;
    // A read interrupted by a signal is repeated, not reported.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      problem = std::string("cannot be read: ") + std::strerror(errno);
      break;
    }
    content.append(chunk, static_cast<std::size_t>(got));
    if (content.size() > kVEKCatalogSizeCap)
      problem = "more than the reader's cap of " + std::to_string(kVEKCatalogSizeCap) + " bytes";
  }
  // Every path after a successful open comes through here, so the descriptor is closed once.
  close(fd);
  if (!problem.empty()) {
    check.problems.push_back({0, problem});
    return check;
  }
  return CheckContent(content);
}
