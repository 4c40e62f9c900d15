// Internal: the set of interface identifiers ever entered in the dictionary,
// as 64 bits, so that a query for an identifier no implementation was ever
// entered for answers "surely not there" without a lookup.
//
// Threading: bits are only ever added (release), and read with acquire, so
// that a reader that sees a bit also sees the entry that set it.
#ifndef VEKSYSTEM_SRC_VEKIDENTIFIERFILTER_H
#define VEKSYSTEM_SRC_VEKIDENTIFIERFILTER_H

#include <atomic>
#include <cstdint>
#include <cstring>

#include <VEKSystem/VEKGuid.h>

// The identifier's two words folded and multiplied: the same mix as the
// meta-classes' tables of identifiers (VEKMetaClass.h), so that a query
// computes it once for its probe and for the bit below.
inline std::uint64_t VEKIdentifierMix(const IID& iIID) noexcept {
  static_assert(sizeof(IID) == 16, "an identifier is two 64-bit words");
  std::uint64_t words[2];
  std::memcpy(words, &iIID, sizeof(words));
  return (words[0] ^ words[1]) * 0x9E3779B97F4A7C15ull;
}

// One of 64 bits for the identifier of mix iMix (its top six bits).
inline std::uint64_t VEKIdentifierBitOfMix(std::uint64_t iMix) noexcept {
  return std::uint64_t{1} << (iMix >> 58);
}

// One of 64 bits for iIID, for sets of identifiers that answer "surely not
// there" without a lookup.
inline std::uint64_t VEKIdentifierBit(const IID& iIID) noexcept {
  return VEKIdentifierBitOfMix(VEKIdentifierMix(iIID));
}

// The bits of every identifier ever entered in the dictionary, never cleared.
extern std::atomic<std::uint64_t> gVEKEnteredIdentifiers;

// False when no implementation of iIID was ever entered, so that a query
// that misses needs no lookup (nor the table's lock); true when one may be
// there.
inline bool VEKDictionaryMayHold(const IID& iIID) noexcept {
  return (gVEKEnteredIdentifiers.load(std::memory_order_acquire) & VEKIdentifierBit(iIID)) != 0;
}

#endif  // VEKSYSTEM_SRC_VEKIDENTIFIERFILTER_H
