#include <VEKMatInterfaces/VEKMatUpdateTag.h>

VEKMatUpdateTag::VEKMatUpdateTag(std::uint64_t iValue) noexcept : _value(iValue) {}

VEKMatUpdateTag& VEKMatUpdateTag::operator=(const VEKMatUpdateTag& iOther) noexcept {
  _value = iOther._value;
  return *this;
}

// A tag owns nothing to steal: moving copies, so the source keeps its number.
VEKMatUpdateTag& VEKMatUpdateTag::operator=(VEKMatUpdateTag&& iOther) noexcept {
  _value = iOther._value;
  return *this;
}

bool VEKMatUpdateTag::operator==(const VEKMatUpdateTag& iOther) const noexcept {
  return _value == iOther._value;
}

bool VEKMatUpdateTag::operator!=(const VEKMatUpdateTag& iOther) const noexcept {
  return _value != iOther._value;
}
