#include <VEKSystem/VEKUnicodeString.h>

namespace {

// The length of the well-formed UTF-8 sequence that starts iText[iAt], or 0
// when the byte there starts none: a lead byte must be followed by all its
// continuation bytes, and the second byte's range excludes overlong forms,
// surrogates and code points above U+10FFFF.
std::size_t WellFormedLength(const std::string& iText, std::size_t iAt) noexcept {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(iText[iAt + i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (iText.size() - iAt < length) return 0;
  if (byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if ((byte(i) & 0xC0) != 0x80) return 0;
  return length;
}

}  // namespace

std::size_t VEKUnicodeString::GetLengthInChar() const noexcept {
  std::size_t count = 0;
  for (std::size_t at = 0; at < _text.size(); ++count) {
    const std::size_t length = WellFormedLength(_text, at);
    at += length != 0 ? length : 1;
  }
  return count;
}

int VEKUnicodeString::SortCompare(const VEKUnicodeString& iOther) const noexcept {
  // Byte order of UTF-8 is code-point order; char_traits compares unsigned.
  const int order = _text.compare(iOther._text);
  return order < 0 ? -1 : (order > 0 ? 1 : 0);
}
