/// @file
/// @class VEKUnicodeString
/// VEKUnicodeString: a text value held as UTF-8. Equality is exact (byte for
/// byte: case-sensitive, no normalisation); SortCompare orders by code point.
/// A value type: distinct strings may be used from several threads at once.
#ifndef VEKSYSTEM_VEKUNICODESTRING_H
#define VEKSYSTEM_VEKUNICODESTRING_H

#include <cstddef>
#include <string>
#include <utility>

#include <VEKSystem/VEKSystemExport.h>

class VEKSYSTEM_EXPORT VEKUnicodeString {
 public:
  VEKUnicodeString() = default;
  /// UTF-8 text; null gives the empty string.
  VEKUnicodeString(const char* iText) : _text(iText != nullptr ? iText : "") {}
  /// Takes the UTF-8 text iText as it is.
  explicit VEKUnicodeString(std::string iText) : _text(std::move(iText)) {}

  /// Whether the string has no byte.
  bool IsEmpty() const noexcept { return _text.empty(); }
  /// Number of code points: one per well-formed UTF-8 sequence, and one per
  /// byte that belongs to none (a lone continuation byte, each byte of a
  /// truncated or overlong sequence, of an encoded surrogate or of a value
  /// above U+10FFFF, and the bytes C0, C1 and F5 to FF).
  std::size_t GetLengthInChar() const noexcept;
  /// The text as 8-bit (UTF-8) characters, valid while this string lives
  /// unchanged.
  const char* ConvertToChar() const noexcept { return _text.c_str(); }
  /// The UTF-8 text, valid while this string lives unchanged.
  const std::string& Text() const noexcept { return _text; }

  /// Negative, zero or positive as this string sorts before, with or after
  /// iOther (by code point; a prefix sorts first).
  int SortCompare(const VEKUnicodeString& iOther) const noexcept;

  /// Both add iOther at the end and answer this string.
  ///@{
  VEKUnicodeString& Append(const VEKUnicodeString& iOther) {
    _text += iOther._text;
    return *this;
  }
  VEKUnicodeString& operator+=(const VEKUnicodeString& iOther) { return Append(iOther); }
  ///@}

  /// Whether the texts are equal byte for byte, or differ.
  ///@{
  friend bool operator==(const VEKUnicodeString& a, const VEKUnicodeString& b) noexcept {
    return a._text == b._text;
  }
  friend bool operator!=(const VEKUnicodeString& a, const VEKUnicodeString& b) noexcept {
    return a._text != b._text;
  }
  ///@}
  /// The text of a followed by that of b.
  friend VEKUnicodeString operator+(const VEKUnicodeString& a, const VEKUnicodeString& b) {
    return VEKUnicodeString(a._text + b._text);
  }

 private:
  std::string _text;
};

#endif  // VEKSYSTEM_VEKUNICODESTRING_H
