// Internal: the hash of catalog names, keys and search paths. Eight bytes a
// step with a final mix: short texts (names and keys of a few words) cost a
// handful of multiplications, and a long search path is hashed only when the
// variable's entry changes.
//
// Threading: stateless.
#ifndef VEKSYSTEM_SRC_VEKMSGCATALOGHASH_H
#define VEKSYSTEM_SRC_VEKMSGCATALOGHASH_H

#include <cstdint>
#include <cstring>
#include <string_view>

inline std::uint64_t VEKMsgCatalogHash(std::string_view iText) noexcept {
  constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
  const char* at = iText.data();
  std::size_t left = iText.size();
  std::uint64_t hash = left * kMultiplier;
  for (; left >= 8; at += 8, left -= 8) {
    std::uint64_t word;
    std::memcpy(&word, at, 8);
    hash = (hash ^ word) * kMultiplier;
    hash ^= hash >> 29;
  }
  // The last bytes in at most two loads, which may overlap.
  std::uint64_t tail = 0;
  if (left >= 4) {
    std::uint32_t low, high;
    std::memcpy(&low, at, 4);
    std::memcpy(&high, at + left - 4, 4);
    tail = (std::uint64_t{high} << 32) | low;
  } else if (left > 0) {
    const auto byte = [at](std::size_t i) {
      return std::uint64_t{static_cast<unsigned char>(at[i])};
    };
    tail = (byte(0) << 16) | (byte(left / 2) << 8) | byte(left - 1);
  }
  hash = (hash ^ tail) * 0xBF58476D1CE4E5B9ull;
  hash ^= hash >> 31;
  hash *= 0x94D049BB133111EBull;
  return hash ^ (hash >> 29);
}

#endif  // VEKSYSTEM_SRC_VEKMSGCATALOGHASH_H
