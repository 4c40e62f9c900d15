// A minimal JSON writer for the inspector's reports: arrays of flat objects
// whose values are strings, integers or booleans. Whatever bytes it is given,
// it writes valid UTF-8 JSON: a byte sequence that is not UTF-8 is written as
// U+FFFD, one per maximal ill-formed subsequence, and counted so that the
// tool can tell the user once, at the end, that its output was altered.
//
// Threading: a writer belongs to one thread; the replacement count is atomic.
#ifndef TOOLS_VEKMAT_VEKJSONWRITER_H
#define TOOLS_VEKMAT_VEKJSONWRITER_H

#include <cstddef>
#include <ostream>
#include <string>

/// Writes JSON arrays of flat objects to a stream.
class VEKJsonWriter {
 public:
  /// A writer that writes to oOut, which must outlive it.
  explicit VEKJsonWriter(std::ostream& oOut) : _out(oOut) {}

  /// Opens an array.
  void BeginArray();
  /// Closes the array and ends the line.
  void EndArray();
  /// Opens an object, as the next element of the array.
  void BeginObject();
  /// Closes the object.
  void EndObject();
  /// Writes a string member; iValue is taken as UTF-8 (see Quote).
  void Field(const char* iKey, const std::string& iValue);
  /// Writes an integer member.
  void Field(const char* iKey, long long iValue);
  /// Writes a boolean member.
  void Field(const char* iKey, bool iValue);

  /// iText as a JSON string literal, quotes included: control characters,
  /// quotes and backslashes are escaped, and each maximal byte sequence that
  /// is not well-formed UTF-8 becomes U+FFFD and adds one to
  /// ReplacedSequences().
  static std::string Quote(const std::string& iText);

  /// How many ill-formed UTF-8 sequences Quote replaced in this process.
  static std::size_t ReplacedSequences();

 private:
  void Separate();

  std::ostream& _out;
  bool _first = true;
};

#endif  // TOOLS_VEKMAT_VEKJSONWRITER_H
