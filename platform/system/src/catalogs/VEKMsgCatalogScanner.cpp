/*
 * Splits catalog content into lines and sorts each into a form, one line per call of Next. Next
 * finds the line's end, trims the line and hands what is neither blank nor a comment to
 * ParseEntry, which expects key = "text"; on a single line. Malformed lines are reported by their
 * form and do not stop the scan.
 */
#include <VEKSystem/internal/VEKMsgCatalogScanner.h>

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view Trim(std::string_view iText) noexcept {
  const std::size_t first = iText.find_first_not_of(" \t");
  if (first == std::string_view::npos) return std::string_view();
  const std::size_t last = iText.find_last_not_of(" \t");
  return iText.substr(first, last - first + 1);
}

bool IsSkipped(std::string_view iTrimmed) noexcept {
  return iTrimmed.empty() || iTrimmed[0] == '#' || iTrimmed.compare(0, 2, "//") == 0;
}

// The form of one trimmed line that is no comment, with its key and text
// when it has them.
VEKMsgCatalogLine::Form ParseEntry(std::string_view iLine, std::string& oKey, std::string& oText) {
  using Form = VEKMsgCatalogLine::Form;
  // The first '=' ends the key, so a key cannot contain one, while the text may.
  const std::size_t equals = iLine.find('=');
  if (equals == std::string_view::npos) return Form::kNoEntry;
  const std::string_view key = Trim(iLine.substr(0, equals));
  std::size_t at = iLine.find_first_not_of(" \t", equals + 1);
  if (key.empty() || at == std::string_view::npos || iLine[at] != '"') return Form::kNoEntry;
  oKey.assign(key);
  oText.clear();
  for (++at; at < iLine.size(); ++at) {
    const char c = iLine[at];
    // For a = "x"; this gives kEntry; for a = "x" b; it gives kTrailing, with key and text filled
    // in all the same.
    if (c == '"') return Trim(iLine.substr(at + 1)) == ";" ? Form::kEntry : Form::kTrailing;
    // Only \n is translated; any other escaped character stands for itself, so \" does not end the
    // text. A backslash that ends the line is kept as it is.
    if (c == '\\' && at + 1 < iLine.size()) {
      const char escaped = iLine[++at];
      oText += escaped == 'n' ? '\n' : escaped;
    } else {
      oText += c;
    }
  }
  return Form::kUnterminated;
}

}  // namespace

VEKMsgCatalogScanner::VEKMsgCatalogScanner(std::string_view iContent) noexcept
    : _content(iContent),
      _at(iContent.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0 ? kByteOrderMark.size()
                                                                          : 0),
      _byteOrderMark(_at != 0) {}

bool VEKMsgCatalogScanner::Next(VEKMsgCatalogLine& oLine) {
  if (_at >= _content.size()) return false;
  std::size_t end = _content.find_first_of("\r\n", _at);
  // A last line without a line end leaves _at one past the size, which the check at the top of
  // Next allows for.
  if (end == std::string_view::npos) end = _content.size();
  oLine.number = ++_number;
  oLine.raw = _content.substr(_at, end - _at);
  // "\r\n" is one line end, a lone '\r' or '\n' another.
  _at = end + (_content.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  const std::string_view trimmed = Trim(oLine.raw);
  oLine.key.clear();
  oLine.text.clear();
  oLine.form = IsSkipped(trimmed) ? VEKMsgCatalogLine::Form::kSkipped
                                  : ParseEntry(trimmed, oLine.key, oLine.text);
  return true;
}
