// Internal: the message catalog file format, read one line at a time, with
// each line's outcome. The platform's reader keeps the texts of the lines
// whose text counts and ignores the rest; `vekmat catalogs` reports every
// line that is no clean entry.
//
// The format: one 'Key = "Text";' entry a line, with \" \\ \n escapes in the
// text; a line ends at "\n", "\r\n" or a lone "\r"; blank lines and lines
// starting with // or # (after blanks and tabs) are skipped. A UTF-8
// byte-order mark opening the content is no part of the first line. The
// scanner does not judge keys written twice: the reader keeps the first.
//
// Not exported: compiled into the platform library and the inspector from
// the static library vek_text_formats.
//
// Threading: a scanner belongs to one thread; it reads content its caller
// keeps alive and unchanged while it scans.
#ifndef VEKSYSTEM_INTERNAL_VEKMSGCATALOGSCANNER_H
#define VEKSYSTEM_INTERNAL_VEKMSGCATALOGSCANNER_H

#include <cstddef>
#include <string>
#include <string_view>

/// One line of a catalog file and what the reader makes of it.
struct VEKMsgCatalogLine {
  enum class Form {
    kSkipped,       ///< blank, or a comment
    kEntry,         ///< 'Key = "Text";'
    kTrailing,      ///< 'Key = "Text"' followed by anything but a lone ';': the text counts
    kUnterminated,  ///< 'Key = "Text' with no closing quote: skipped
    kNoEntry,       ///< any other form: skipped
  };

  std::size_t number = 0;  ///< 1-based
  std::string_view raw;    ///< the line as written, without its line end
  Form form = Form::kSkipped;
  std::string key;   ///< of kEntry and kTrailing
  std::string text;  ///< of kEntry and kTrailing, escapes resolved

  /// Whether the reader takes this line's text under its key.
  bool TextCounts() const noexcept { return form == Form::kEntry || form == Form::kTrailing; }
};

/// Splits catalog content into lines and tells each line's form.
class VEKMsgCatalogScanner {
 public:
  /// Scans iContent, which must outlive the scanner.
  explicit VEKMsgCatalogScanner(std::string_view iContent) noexcept;

  /// Whether a UTF-8 byte-order mark opens the content.
  bool OpensWithByteOrderMark() const noexcept { return _byteOrderMark; }

  /// The next line into oLine, or false after the last one. Throws
  /// std::bad_alloc when memory for the key or the text runs out.
  bool Next(VEKMsgCatalogLine& oLine);

 private:
  std::string_view _content;
  std::size_t _at;
  std::size_t _number = 0;
  bool _byteOrderMark;
};

#endif  // VEKSYSTEM_INTERNAL_VEKMSGCATALOGSCANNER_H
