/*
 * Implements an integer list with positions from 1 to Size(): Locate answers 0 for an absent
 * value, while the index operators throw VEKIndexError for a bad position.
 */
#include <VEKSystem/VEKRawCollint.h>

#include <VEKSystem/VEKError.h>

namespace {

void CheckPosition(int iPosition, int iSize) {
  if (iPosition < 1 || iPosition > iSize)
    throw VEKIndexError("VEKRawCollint: position out of range");
}

}  // namespace

int VEKRawCollint::Locate(int iValue) const noexcept {
  for (std::size_t i = 0; i < _items.size(); ++i)
    if (_items[i] == iValue) return static_cast<int>(i) + 1;
  return 0;
}

void VEKRawCollint::RemoveAll(int iMemoryMode) {
  // Clearing alone keeps the capacity for refilling; only mode 1 also asks the vector to give its
  // memory back.
  _items.clear();
  if (iMemoryMode == 1) _items.shrink_to_fit();
}

int& VEKRawCollint::operator[](int iPosition) {
  CheckPosition(iPosition, Size());
  return _items[static_cast<std::size_t>(iPosition) - 1];
}

int VEKRawCollint::operator[](int iPosition) const {
  CheckPosition(iPosition, Size());
  return _items[static_cast<std::size_t>(iPosition) - 1];
}
