// Internal: the one rule for well-formed UTF-8, shared by the platform's
// strings and the inspector (which writes JSON and tables and checks catalog
// files with it). A sequence is well-formed when its lead byte announces 2 to
// 4 bytes and every continuation byte follows in range; the narrow range of
// the second byte rules out overlong forms, surrogates and code points above
// U+10FFFF.
//
// Not exported: compiled into the platform library and the inspector from
// the static library vek_text_formats.
//
// Threading: stateless; safe from any thread.
#ifndef VEKSYSTEM_INTERNAL_VEKUTF8SEQUENCE_H
#define VEKSYSTEM_INTERNAL_VEKUTF8SEQUENCE_H

#include <cstddef>
#include <string_view>

/// One UTF-8 sequence of a text.
struct VEKUtf8Sequence {
  /// The well-formed sequence's length (1 to 4 bytes), or that of the
  /// maximal ill-formed subpart (1 to 3 bytes), which a reader replaces by
  /// one U+FFFD.
  std::size_t length;
  bool wellFormed;
};

/// The sequence that starts at iText[iPos] (iPos < iText.size()).
VEKUtf8Sequence VEKUtf8SequenceAt(std::string_view iText, std::size_t iPos) noexcept;

/// Whether the whole of iText is well-formed UTF-8.
bool VEKIsWellFormedUtf8(std::string_view iText) noexcept;

#endif  // VEKSYSTEM_INTERNAL_VEKUTF8SEQUENCE_H
