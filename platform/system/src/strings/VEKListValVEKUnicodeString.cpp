/*
 * Implements the checked access, search and removal of a string list whose positions start at 1.
 * Position p is element p - 1 of _items, and a position outside 1 to Size() throws VEKIndexError.
 */
#include <VEKSystem/VEKListValVEKUnicodeString.h>

#include <VEKSystem/VEKError.h>

namespace {

void CheckPosition(int iPosition, int iSize) {
  if (iPosition < 1 || iPosition > iSize)
    throw VEKIndexError("VEKListValVEKUnicodeString: position out of range");
}

}  // namespace

// A start below 1 counts as 1, and one past the end finds nothing. With iStart 3 the search begins
// at index 2, and a match there returns 3. The result 0 is never a valid position, so it means not
// found.
int VEKListValVEKUnicodeString::Locate(const VEKUnicodeString& iValue, int iStart) const noexcept {
  if (iStart < 1) iStart = 1;
  for (std::size_t i = static_cast<std::size_t>(iStart) - 1; i < _items.size(); ++i)
    if (_items[i] == iValue) return static_cast<int>(i) + 1;
  return 0;
}

// Checked before the iterator is formed, as erasing outside the vector is undefined. Later items
// move down one position.
void VEKListValVEKUnicodeString::RemovePosition(int iPosition) {
  CheckPosition(iPosition, Size());
  _items.erase(_items.begin() + (iPosition - 1));
}

VEKUnicodeString& VEKListValVEKUnicodeString::operator[](int iPosition) {
  CheckPosition(iPosition, Size());
  return _items[static_cast<std::size_t>(iPosition) - 1];
}

const VEKUnicodeString& VEKListValVEKUnicodeString::operator[](int iPosition) const {
  CheckPosition(iPosition, Size());
  return _items[static_cast<std::size_t>(iPosition) - 1];
}
