/// @file
/// @class VEKListValVEKUnicodeString
/// A 1-based list of VEKUnicodeString values. Positions run from 1 to Size();
/// indexed access or removal outside that range throws VEKIndexError.
/// A value type: not safe for concurrent modification.
#ifndef VEKSYSTEM_VEKLISTVALVEKUNICODESTRING_H
#define VEKSYSTEM_VEKLISTVALVEKUNICODESTRING_H

#include <vector>

#include <VEKSystem/VEKUnicodeString.h>

class VEKSYSTEM_EXPORT VEKListValVEKUnicodeString {
 public:
  VEKListValVEKUnicodeString() = default;

  int Size() const noexcept { return static_cast<int>(_items.size()); }
  void Append(const VEKUnicodeString& iValue) { _items.push_back(iValue); }
  /// First position at or after iStart holding a value equal to iValue, or 0.
  int Locate(const VEKUnicodeString& iValue, int iStart = 1) const noexcept;
  /// Removes the value at iPosition; the values behind it move up one place.
  void RemovePosition(int iPosition);
  void RemoveAll() noexcept { _items.clear(); }

  VEKUnicodeString& operator[](int iPosition);
  const VEKUnicodeString& operator[](int iPosition) const;

  friend bool operator==(const VEKListValVEKUnicodeString& a,
                         const VEKListValVEKUnicodeString& b) {
    return a._items == b._items;
  }
  friend bool operator!=(const VEKListValVEKUnicodeString& a,
                         const VEKListValVEKUnicodeString& b) {
    return !(a == b);
  }

 private:
  std::vector<VEKUnicodeString> _items;
};

#endif  // VEKSYSTEM_VEKLISTVALVEKUNICODESTRING_H
