/// @file
/// @class VEKString
/// VEKString: an 8-bit text value. A value type: distinct strings may be used
/// from several threads at once.
#ifndef VEKSYSTEM_VEKSTRING_H
#define VEKSYSTEM_VEKSTRING_H

#include <string>
#include <utility>

#include <VEKSystem/VEKSystemExport.h>

class VEKSYSTEM_EXPORT VEKString {
 public:
  VEKString() = default;
  /// Null gives the empty string.
  VEKString(const char* iText) : _text(iText != nullptr ? iText : "") {}
  /// Takes iText as it is.
  explicit VEKString(std::string iText) : _text(std::move(iText)) {}

  /// Whether the string has no byte, and how many bytes it has.
  ///@{
  bool IsEmpty() const noexcept { return _text.empty(); }
  int GetLengthInByte() const noexcept { return static_cast<int>(_text.size()); }
  ///@}
  /// The text, valid while this string lives unchanged.
  const char* CastToCharPtr() const noexcept { return _text.c_str(); }
  /// The text, valid while this string lives unchanged.
  const std::string& Text() const noexcept { return _text; }

  /// Both add the text at the end (null adds nothing) and answer this string.
  ///@{
  VEKString& Append(const VEKString& iOther) {
    _text += iOther._text;
    return *this;
  }
  VEKString& Append(const char* iText) {
    if (iText != nullptr) _text += iText;
    return *this;
  }
  ///@}

  /// Whether the texts are equal byte for byte, or differ.
  ///@{
  friend bool operator==(const VEKString& a, const VEKString& b) noexcept {
    return a._text == b._text;
  }
  friend bool operator!=(const VEKString& a, const VEKString& b) noexcept {
    return a._text != b._text;
  }
  ///@}

 private:
  std::string _text;
};

#endif  // VEKSYSTEM_VEKSTRING_H
