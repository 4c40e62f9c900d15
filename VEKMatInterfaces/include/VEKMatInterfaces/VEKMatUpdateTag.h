/// @file
/// @class VEKMatUpdateTag
/// VEKMatUpdateTag: the value of a material update tag, a 64-bit number that
/// callers stamp on updates and compare. The number goes in at construction
/// and only takes part in equality; there is no accessor and no ordering.
///
/// Threading: a value type; distinct tags may be used from several threads at
/// once, one tag only as any plain value.
#ifndef VEKMATINTERFACES_VEKMATUPDATETAG_H
#define VEKMATINTERFACES_VEKMATUPDATETAG_H

#include <cstdint>

#include <VEKMatInterfaces/VEKMatInterfacesExport.h>

class VEKMATINTERFACES_EXPORT VEKMatUpdateTag {
 public:
  /// A tag holding iValue, all 64 bits of it.
  explicit VEKMatUpdateTag(std::uint64_t iValue) noexcept;
  /// Declared because the move assignment would otherwise delete it.
  VEKMatUpdateTag(const VEKMatUpdateTag& iOther) noexcept = default;

  /// Both copy the number and answer this tag; the move leaves iOther as it was.
  ///@{
  VEKMatUpdateTag& operator=(const VEKMatUpdateTag& iOther) noexcept;
  VEKMatUpdateTag& operator=(VEKMatUpdateTag&& iOther) noexcept;
  ///@}

  /// Whether the two numbers are equal, or differ.
  ///@{
  bool operator==(const VEKMatUpdateTag& iOther) const noexcept;
  bool operator!=(const VEKMatUpdateTag& iOther) const noexcept;
  ///@}

 private:
  std::uint64_t _value;
};

#endif  // VEKMATINTERFACES_VEKMATUPDATETAG_H
