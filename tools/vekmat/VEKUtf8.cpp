/*
 * Measures text by walking it one UTF-8 sequence at a time. SequenceAt passes on the platform's
 * verdict on length and form; DisplayWidth decodes each well-formed sequence and looks its code
 * point up in two range tables. A character in neither table takes one column.
 */
#include "VEKUtf8.h"

#include <cstdint>

#include <VEKSystem/internal/VEKUtf8Sequence.h>

namespace {

// Both ends belong to the range.
struct Range {
  std::uint32_t first;
  std::uint32_t last;
};

// Characters that take no column of their own: combining marks, zero-width
// spaces and joiners, variation selectors.
const Range kZeroWidth[] = {
    {0x0300, 0x036F}, {0x0483, 0x0489},   {0x0591, 0x05BD}, {0x0610, 0x061A}, {0x064B, 0x065F},
    {0x0E31, 0x0E31}, {0x0E34, 0x0E3A},   {0x0E47, 0x0E4E}, {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF},
    {0x200B, 0x200F}, {0x20D0, 0x20FF},   {0x302A, 0x302D}, {0x3099, 0x309A}, {0xFE00, 0xFE0F},
    {0xFE20, 0xFE2F}, {0xE0100, 0xE01EF},
};

// East Asian wide and full-width characters, which take two columns.
const Range kWide[] = {
    {0x1100, 0x115F},   {0x231A, 0x231B},   {0x2329, 0x232A},   {0x2E80, 0x3029},
    {0x302E, 0x303E},   {0x3041, 0x3098},   {0x309B, 0x33FF},   {0x3400, 0x4DBF},
    {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},   {0xA960, 0xA97F},   {0xAC00, 0xD7A3},
    {0xF900, 0xFAFF},   {0xFE10, 0xFE19},   {0xFE30, 0xFE6F},   {0xFF00, 0xFF60},
    {0xFFE0, 0xFFE6},   {0x1F300, 0x1F64F}, {0x1F900, 0x1F9FF}, {0x20000, 0x2FFFD},
    {0x30000, 0x3FFFD},
};

template <std::size_t N>
bool InRanges(std::uint32_t iCode, const Range (&iRanges)[N]) {
  for (const Range& range : iRanges)
    if (iCode >= range.first && iCode <= range.last) return true;
  return false;
}

// The code point of the well-formed sequence of iLength bytes at iText[iPos].
std::uint32_t CodePoint(const std::string& iText, std::size_t iPos, std::size_t iLength) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(iText[iPos + i]); };
  if (iLength == 1) return byte(0);
  static const unsigned char kLeadMask[] = {0, 0, 0x1F, 0x0F, 0x07};
  // The mask strips the length bits from the lead byte, and each later byte adds six bits: E2 82
  // AC gives 0x2, then 0x82, then 0x20AC. It relies on a well-formed sequence of 2 to 4 bytes.
  std::uint32_t code = byte(0) & kLeadMask[iLength];
  for (std::size_t i = 1; i < iLength; ++i) code = (code << 6) | (byte(i) & 0x3F);
  return code;
}

}  // namespace

std::size_t VEKUtf8::SequenceAt(const std::string& iText, std::size_t iPos, bool& oWellFormed) {
  const VEKUtf8Sequence sequence = VEKUtf8SequenceAt(iText, iPos);
  oWellFormed = sequence.wellFormed;
  return sequence.length;
}

std::size_t VEKUtf8::DisplayWidth(const std::string& iText) {
  std::size_t width = 0;
  for (std::size_t i = 0; i < iText.size();) {
    bool wellFormed = true;
    const std::size_t length = SequenceAt(iText, i, wellFormed);
    if (!wellFormed) {
      // CodePoint must not see ill-formed bytes, so the whole subpart counts as one column.
      width += 1;
    } else {
      const std::uint32_t code = CodePoint(iText, i, length);
      // For example, "A", U+0301 and U+4E2D add 1, 0 and 2, which makes 3 columns.
      width += InRanges(code, kZeroWidth) ? 0 : InRanges(code, kWide) ? 2 : 1;
    }
    i += length;
  }
  return width;
}
