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

  /// The number of values held.
  int Size() const noexcept { return static_cast<int>(_items.size()); }
  /// Adds a copy of iValue at the end.
  void Append(const VEKUnicodeString& iValue) { _items.push_back(iValue); }
  /// First position at or after iStart holding a value equal to iValue, or 0.
  int Locate(const VEKUnicodeString& iValue, int iStart = 1) const noexcept;
  /// Removes the value at iPosition; the values behind it move up one place.
  void RemovePosition(int iPosition);
  /// Empties the list.
  void RemoveAll() noexcept { _items.clear(); }

  /// The value at iPosition (1 to Size(); VEKIndexError outside).
  ///@{
  VEKUnicodeString& operator[](int iPosition);
  const VEKUnicodeString& operator[](int iPosition) const;
  ///@}

  /// Whether both lists hold equal values in the same order, or not.
  ///@{
  friend bool operator==(const VEKListValVEKUnicodeString& a,
                         const VEKListValVEKUnicodeString& b) {
    return a._items == b._items;
  }
  friend bool operator!=(const VEKListValVEKUnicodeString& a,
                         const VEKListValVEKUnicodeString& b) {
    return !(a == b);
  }
  ///@}

 private:
  std::vector<VEKUnicodeString> _items;
};

#endif  // VEKSYSTEM_VEKLISTVALVEKUNICODESTRING_H
