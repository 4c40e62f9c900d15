// Internal: the hash of catalog names, keys, search paths and late-type
// names, and the comparison of names and keys. Sixteen bytes a step, each
// step one 64 x 64 -> 128-bit product folded to 64 bits; a text of at most
// sixteen bytes (most names and keys) costs two such products and no loop,
// its bytes read in at most two loads, which may overlap. The tables that use
// it take its low bits, which the fold makes depend on every input bit.
//
// Threading: stateless.
#ifndef VEKSYSTEM_SRC_VEKMSGCATALOGHASH_H
#define VEKSYSTEM_SRC_VEKMSGCATALOGHASH_H

#include <cstdint>
#include <cstring>
#include <string_view>

namespace VEKMsgCatalogHashing {

constexpr std::uint64_t kSeed = 0xA0761D6478BD642Full;
constexpr std::uint64_t kOdd1 = 0xE7037ED1A0B428DBull;
constexpr std::uint64_t kOdd2 = 0x8EBC6AF09C88C6E3ull;

// The two halves of a * b, xor-ed.
inline std::uint64_t Fold(std::uint64_t a, std::uint64_t b) noexcept {
#ifdef __SIZEOF_INT128__
  __extension__ typedef unsigned __int128 Wide;
  const Wide product = static_cast<Wide>(a) * b;
  return static_cast<std::uint64_t>(product) ^ static_cast<std::uint64_t>(product >> 64);
#else
  // Targets without a 128-bit product: the same from four 32-bit ones.
  const std::uint64_t aLow = a & 0xFFFFFFFFu, aHigh = a >> 32;
  const std::uint64_t bLow = b & 0xFFFFFFFFu, bHigh = b >> 32;
  const std::uint64_t low = aLow * bLow, cross1 = aHigh * bLow, cross2 = aLow * bHigh;
  const std::uint64_t middle = (low >> 32) + (cross1 & 0xFFFFFFFFu) + (cross2 & 0xFFFFFFFFu);
  const std::uint64_t high = aHigh * bHigh + (cross1 >> 32) + (cross2 >> 32) + (middle >> 32);
  return ((middle << 32) | (low & 0xFFFFFFFFu)) ^ high;
#endif
}

inline std::uint64_t Load8(const char* iAt) noexcept {
  std::uint64_t word;
  std::memcpy(&word, iAt, 8);
  return word;
}

inline std::uint64_t Load4(const char* iAt) noexcept {
  std::uint32_t word;
  std::memcpy(&word, iAt, 4);
  return word;
}

}  // namespace VEKMsgCatalogHashing

inline std::uint64_t VEKMsgCatalogHash(std::string_view iText) noexcept {
  using namespace VEKMsgCatalogHashing;
  const char* at = iText.data();
  std::size_t left = iText.size();
  std::uint64_t hash = kSeed;
  std::uint64_t first = 0, second = 0;
  if (left <= 16) {
    if (left >= 8) {
      first = Load8(at);
      second = Load8(at + left - 8);
    } else if (left >= 4) {
      first = Load4(at);
      second = Load4(at + left - 4);
    } else if (left > 0) {
      const auto byte = [at](std::size_t i) {
        return std::uint64_t{static_cast<unsigned char>(at[i])};
      };
      first = (byte(0) << 16) | (byte(left / 2) << 8) | byte(left - 1);
    }
  } else {
    for (; left > 16; at += 16, left -= 16)
      hash = Fold(Load8(at) ^ kOdd1, Load8(at + 8) ^ hash);
    // The last sixteen bytes, overlapping the block before when fewer are left.
    first = Load8(at + left - 16);
    second = Load8(at + left - 8);
  }
  return Fold(Fold(first ^ kOdd1, second ^ hash) ^ kOdd2, iText.size() ^ kOdd1);
}

// Whether the texts are equal. Names and keys are mostly short: up to
// thirty-two bytes are compared in at most four loads a side, which may
// overlap, without a call.
inline bool VEKMsgCatalogSameText(std::string_view a, std::string_view b) noexcept {
  using VEKMsgCatalogHashing::Load4;
  using VEKMsgCatalogHashing::Load8;
  const std::size_t size = a.size();
  if (size != b.size()) return false;
  const char* const x = a.data();
  const char* const y = b.data();
  if (size > 32) return std::memcmp(x, y, size) == 0;
  if (size > 16)
    return Load8(x) == Load8(y) && Load8(x + 8) == Load8(y + 8) &&
           Load8(x + size - 16) == Load8(y + size - 16) &&
           Load8(x + size - 8) == Load8(y + size - 8);
  if (size >= 8) return Load8(x) == Load8(y) && Load8(x + size - 8) == Load8(y + size - 8);
  if (size >= 4) return Load4(x) == Load4(y) && Load4(x + size - 4) == Load4(y + size - 4);
  for (std::size_t i = 0; i < size; ++i)
    if (x[i] != y[i]) return false;
  return true;
}

#endif  // VEKSYSTEM_SRC_VEKMSGCATALOGHASH_H
