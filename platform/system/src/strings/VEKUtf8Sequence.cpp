/*
 * Checks UTF-8 one sequence at a time. VEKUtf8SequenceAt judges the sequence at a position, and
 * VEKIsWellFormedUtf8 steps through a text with it until the first bad one; an empty text is well
 * formed.
 */
#include <VEKSystem/internal/VEKUtf8Sequence.h>

VEKUtf8Sequence VEKUtf8SequenceAt(std::string_view iText, std::size_t iPos) noexcept {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(iText[i]); };
  // iPos must be less than the size of iText, as this byte is read unchecked.
  const unsigned char lead = byte(iPos);
  if (lead < 0x80) return {1, true};
  // The length the lead byte announces and the range its second byte must
  // fall in.
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    // These narrower second-byte ranges shut out overlong forms (E0, F0), surrogates (ED) and code
    // points above U+10FFFF (F4).
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return {1, false};
  }
  for (std::size_t i = 1; i < length; ++i) {
    const bool inRange = iPos + i < iText.size() && byte(iPos + i) >= low && byte(iPos + i) <= high;
    // The length is the number of bytes that were still good: E2 82 41 gives {2, false}.
    if (!inRange) return {i, false};
    // Only the second byte has a special range; later ones take 80 to BF.
    low = 0x80;
    high = 0xBF;
  }
  return {length, true};
}

bool VEKIsWellFormedUtf8(std::string_view iText) noexcept {
  for (std::size_t at = 0; at < iText.size();) {
    const VEKUtf8Sequence sequence = VEKUtf8SequenceAt(iText, at);
    if (!sequence.wellFormed) return false;
    at += sequence.length;
  }
  return true;
}
