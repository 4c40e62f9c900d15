#include <VEKSystem/VEKUnicodeString.h>

std::size_t VEKUnicodeString::GetLengthInChar() const noexcept {
  std::size_t count = 0;
  for (unsigned char c : _text)
    if ((c & 0xC0) != 0x80) ++count;
  return count;
}

int VEKUnicodeString::SortCompare(const VEKUnicodeString& iOther) const noexcept {
  // Byte order of UTF-8 is code-point order; char_traits compares unsigned.
  const int order = _text.compare(iOther._text);
  return order < 0 ? -1 : (order > 0 ? 1 : 0);
}
