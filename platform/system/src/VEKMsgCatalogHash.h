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
  std::uint64_t tail = 0;
  for (std::size_t i = 0; i < left; ++i)
    tail |= std::uint64_t{static_cast<unsigned char>(at[i])} << (8 * i);
  hash = (hash ^ tail) * 0xBF58476D1CE4E5B9ull;
  hash ^= hash >> 31;
  hash *= 0x94D049BB133111EBull;
  return hash ^ (hash >> 29);
}

#endif  // VEKSYSTEM_SRC_VEKMSGCATALOGHASH_H
