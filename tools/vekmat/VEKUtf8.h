// Splits 8-bit text into UTF-8 sequences, telling well-formed sequences from
// ill-formed ones, for the writers that must not pass bytes through blindly:
// JSON must be valid UTF-8, and a table must show every character. What is
// well-formed is the platform's own rule (VEKSystem/internal/VEKUtf8Sequence.h).
//
// Threading: stateless; safe from any thread.
#ifndef TOOLS_VEKMAT_VEKUTF8_H
#define TOOLS_VEKMAT_VEKUTF8_H

#include <cstddef>
#include <string>

/// UTF-8 sequence boundaries in 8-bit text.
class VEKUtf8 {
 public:
  /// The length of the sequence that starts at iText[iPos] (iPos < size):
  /// that of the well-formed sequence there (1 to 4 bytes, oWellFormed set),
  /// or else that of the maximal ill-formed subpart there (1 to 3 bytes,
  /// oWellFormed cleared), which a reader replaces by one U+FFFD.
  static std::size_t SequenceAt(const std::string& iText, std::size_t iPos, bool& oWellFormed);

  /// The columns a terminal gives iText, taken as well-formed UTF-8 (an
  /// ill-formed sequence counts one column): two for East Asian wide and
  /// full-width characters, none for combining marks, zero-width spaces and
  /// variation selectors, one for every other character.
  static std::size_t DisplayWidth(const std::string& iText);
};

#endif  // TOOLS_VEKMAT_VEKUTF8_H
