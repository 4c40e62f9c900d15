/// @file
/// Interface and class identifiers. A GUID is a plain 128-bit value; IID and
/// CLSID are names for it. Header-only value type; safe from any thread.
#ifndef VEKSYSTEM_VEKGUID_H
#define VEKSYSTEM_VEKGUID_H

// First: it stops a build with a standard older than C++17 at one sentence.
#include <VEKSystem/VEKSystemExport.h>

#include <cstdint>
#include <cstring>

/// A 128-bit identifier, compared byte for byte.
struct GUID {
  /// The identifier's four fields, in the usual textual order.
  ///@{
  std::uint32_t Data1;
  std::uint16_t Data2;
  std::uint16_t Data3;
  std::uint8_t Data4[8];
  ///@}
};

/// An interface identifier, and a class identifier.
///@{
using IID = GUID;
using CLSID = GUID;
///@}

/// Whether all 128 bits are equal, or any differs.
///@{
inline bool operator==(const GUID& a, const GUID& b) noexcept {
  return std::memcmp(&a, &b, sizeof(GUID)) == 0;
}
inline bool operator!=(const GUID& a, const GUID& b) noexcept { return !(a == b); }
///@}

#endif  // VEKSYSTEM_VEKGUID_H
