/*
 * Turns the VEK_DEBUG variable into a mask of topics and writes trace lines to standard error.
 * ReadVariable parses the variable and caches the mask in _topics; Write formats one line for a
 * topic. Nearest ranks known names by their edit distance from a given one, for messages about a
 * name that was not found.
 */
#include <VEKSystem/internal/VEKDebugTrace.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <utility>

std::atomic<unsigned> VEKDebugTrace::_topics{VEKDebugTrace::kUnread};

namespace {

struct TopicName {
  const char* name;
  unsigned topics;
};
constexpr TopicName kTopics[] = {
    {"plugins", VEKDebugTrace::kPlugins},
    {"components", VEKDebugTrace::kComponents},
    {"catalogs", VEKDebugTrace::kCatalogs},
    {"registry", VEKDebugTrace::kRegistry},
    {"all", VEKDebugTrace::kPlugins | VEKDebugTrace::kComponents | VEKDebugTrace::kCatalogs |
                VEKDebugTrace::kRegistry},
};

// Words are separated by commas, and spaces around them are dropped: "plugins, catalogs" gives
// kPlugins | kCatalogs. Unknown words add nothing.
unsigned Parse(std::string_view iValue) {
  unsigned topics = 0;
  while (!iValue.empty()) {
    const std::size_t comma = iValue.find(',');
    std::string_view word = iValue.substr(0, comma);
    while (!word.empty() && word.front() == ' ') word.remove_prefix(1);
    while (!word.empty() && word.back() == ' ') word.remove_suffix(1);
    for (const TopicName& topic : kTopics)
      if (word == topic.name) topics |= topic.topics;
    // Needed before the next line: npos + 1 wraps to 0, so nothing would be removed and the loop
    // would not end.
    if (comma == std::string_view::npos) break;
    iValue.remove_prefix(comma + 1);
  }
  return topics;
}

// Looks for an exact match, so a mix of topics that has no row of its own gives "?".
const char* NameOf(VEKDebugTrace::Topic iTopic) {
  for (const TopicName& topic : kTopics)
    if (topic.topics == iTopic) return topic.name;
  return "?";
}

// Levenshtein distance kept in a single row: after round i, row[j] is the cost of turning the
// first i characters of iFirst into the first j of iSecond. "cat" and "cut" give 1.
std::size_t EditDistance(std::string_view iFirst, std::string_view iSecond) {
  std::vector<std::size_t> row(iSecond.size() + 1);
  for (std::size_t j = 0; j < row.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= iFirst.size(); ++i) {
    // Holds the previous round's row[j - 1], which is overwritten before it is needed for the
    // replacement cost.
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= iSecond.size(); ++j) {
      const std::size_t above = row[j];
      const std::size_t replace = diagonal + (iFirst[i - 1] == iSecond[j - 1] ? 0 : 1);
      row[j] = std::min({above + 1, row[j - 1] + 1, replace});
      diagonal = above;
    }
  }
  return row.back();
}

}  // namespace

unsigned VEKDebugTrace::ReadVariable() noexcept {
  const char* const value = std::getenv("VEK_DEBUG");
  const unsigned topics = value != nullptr ? Parse(value) : 0;
  // Several first checks at once all read the same value.
  _topics.store(topics, std::memory_order_relaxed);
  return topics;
}

void VEKDebugTrace::Write(Topic iTopic, const std::string& iText) noexcept {
  try {
    std::string line = "VEK_DEBUG ";
    line += NameOf(iTopic);
    line += ": ";
    for (const char c : iText) {
      const auto byte = static_cast<unsigned char>(c);
      // Control bytes are escaped so that one message stays on one line: a newline in iText
      // becomes \x0a. Bytes from 0x80 up pass unchanged, which keeps UTF-8 readable.
      if (byte < 0x20 || byte == 0x7f) {
        static const char kHex[] = "0123456789abcdef";
        line += "\\x";
        line += kHex[byte >> 4];
        line += kHex[byte & 0xf];
      } else {
        line += c;
      }
    }
    line += '\n';
    std::size_t written = 0;
    while (written < line.size()) {
      // A write may take only part of the line, so the loop goes on from what was written. An
      // interrupted call is repeated; any other failure drops the rest.
      const ssize_t n = ::write(STDERR_FILENO, line.data() + written, line.size() - written);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return;
      written += static_cast<std::size_t>(n);
    }
  } catch (...) {
    // A trace without memory is lost, never an error of the traced call.
  }
}

std::string VEKDebugTrace::Nearest(const std::string& iName, std::vector<std::string> iKnown,
                                   std::size_t iMost) {
  // Sorted first because unique only removes neighbouring duplicates.
  std::sort(iKnown.begin(), iKnown.end());
  iKnown.erase(std::unique(iKnown.begin(), iKnown.end()), iKnown.end());
  if (iKnown.empty()) return "none";
  std::vector<std::pair<std::size_t, std::string>> ranked;
  ranked.reserve(iKnown.size());
  // std::move is only a cast here; the name is moved inside emplace_back, after EditDistance has
  // read it.
  for (std::string& name : iKnown) ranked.emplace_back(EditDistance(iName, name), std::move(name));
  // Pairs sort by distance, then by name, so ties come out in a fixed order.
  std::sort(ranked.begin(), ranked.end());
  std::string nearest;
  for (std::size_t i = 0; i < ranked.size() && i < iMost; ++i) {
    if (i > 0) nearest += ", ";
    nearest += '"' + ranked[i].second + '"';
  }
  return nearest;
}
