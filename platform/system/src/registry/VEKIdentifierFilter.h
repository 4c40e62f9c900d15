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

// One of 64 bits for iIID, for sets of identifiers that answer "surely not
// there" without a lookup.
inline std::uint64_t VEKIdentifierBit(const IID& iIID) noexcept {
  static_assert(sizeof(IID) == 16, "an identifier is four 32-bit words");
  std::uint32_t words[4];
  std::memcpy(words, &iIID, sizeof(words));
  const std::uint32_t mixed = (words[0] ^ words[1] ^ words[2] ^ words[3]) * 0x9E3779B1u;
  return std::uint64_t{1} << (mixed >> 26);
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
