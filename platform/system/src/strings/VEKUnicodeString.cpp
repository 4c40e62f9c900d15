#include <VEKSystem/VEKUnicodeString.h>

#include <VEKSystem/internal/VEKUtf8Sequence.h>

std::size_t VEKUnicodeString::GetLengthInChar() const noexcept {
  std::size_t count = 0;
  for (std::size_t at = 0; at < _text.size(); ++count) {
    // Each byte of an ill-formed sequence counts as a character of its own.
    const VEKUtf8Sequence sequence = VEKUtf8SequenceAt(_text, at);
    at += sequence.wellFormed ? sequence.length : 1;
  }
  return count;
}

int VEKUnicodeString::SortCompare(const VEKUnicodeString& iOther) const noexcept {
  // Byte order of UTF-8 is code-point order; char_traits compares unsigned.
  const int order = _text.compare(iOther._text);
  return order < 0 ? -1 : (order > 0 ? 1 : 0);
}
