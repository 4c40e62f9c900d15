// The JSON writer of the inspector's reports: objects and arrays nested to
// any depth, whose values are strings, integers or booleans, written compact
// (no blanks), the outermost value followed by a line end. Whatever bytes it
// is given, it writes valid UTF-8 JSON: a byte sequence that is not UTF-8 is
// written as U+FFFD, one per maximal ill-formed subsequence, and counted so
// that the tool can tell the user once, at the end, that its output was
// altered.
//
// Threading: a writer belongs to one thread; the replacement count is atomic.
#ifndef TOOLS_VEKMAT_VEKJSONWRITER_H
#define TOOLS_VEKMAT_VEKJSONWRITER_H

#include <cstddef>
#include <ostream>
#include <string>
#include <type_traits>

/// Writes one JSON value, nested, to a stream. A value goes into the array
/// or object open at the time: into an object after its member's Key.
class VEKJsonWriter {
 public:
  /// A writer that writes to oOut, which must outlive it.
  explicit VEKJsonWriter(std::ostream& oOut) : _out(oOut) {}

  /// Opens an array.
  void BeginArray();
  /// Closes the array open last; the outermost one ends the line.
  void EndArray();
  /// Opens an object.
  void BeginObject();
  /// Closes the object open last; the outermost one ends the line.
  void EndObject();
  /// Names the member whose value is written next.
  void Key(const char* iKey);

  /// Writes a string; iValue is taken as UTF-8 (see Quote).
  void Value(const std::string& iValue);
  void Value(const char* iValue) { Value(std::string(iValue)); }
  /// Writes an integer.
  void Value(long long iValue);
  template <
      class Integer,
      std::enable_if_t<std::is_integral_v<Integer> && !std::is_same_v<Integer, bool>, int> = 0>
  void Value(Integer iValue) {
    Value(static_cast<long long>(iValue));
  }
  /// Writes a boolean.
  void Value(bool iValue);
  /// Writes an array of strings.
  template <class Range>
  void Strings(const Range& iItems) {
    BeginArray();
    for (const auto& item : iItems) Value(std::string(item));
    EndArray();
  }

  /// Writes an array of one object per item of iItems, whose members
  /// iWriteMembers(item) writes.
  template <class Range, class WriteMembers>
  void Objects(const Range& iItems, WriteMembers iWriteMembers) {
    BeginArray();
    for (const auto& item : iItems) {
      BeginObject();
      iWriteMembers(item);
      EndObject();
    }
    EndArray();
  }

  /// A member: Key, then the value.
  template <class T>
  void Field(const char* iKey, const T& iValue) {
    Key(iKey);
    Value(iValue);
  }
  /// A member whose value is an array of objects (see Objects).
  template <class Range, class WriteMembers>
  void ObjectsField(const char* iKey, const Range& iItems, WriteMembers iWriteMembers) {
    Key(iKey);
    Objects(iItems, iWriteMembers);
  }
  /// A member whose value is an array of strings.
  template <class Range>
  void StringsField(const char* iKey, const Range& iItems) {
    Key(iKey);
    Strings(iItems);
  }

  /// iText as a JSON string literal, quotes included: control characters,
  /// quotes and backslashes are escaped, and each maximal byte sequence that
  /// is not well-formed UTF-8 becomes U+FFFD and adds one to
  /// ReplacedSequences().
  static std::string Quote(const std::string& iText);

  /// How many ill-formed UTF-8 sequences Quote replaced in this process.
  static std::size_t ReplacedSequences();

 private:
  // Writes the comma before a value, unless it is the first of its array or
  // object or follows its key.
  void Separate();
  void Close(char iBracket);

  std::ostream& _out;
  std::size_t _depth = 0;
  bool _first = true;
  bool _afterKey = false;
};

#endif  // TOOLS_VEKMAT_VEKJSONWRITER_H
