/// @file
/// @class VEKRawCollint
/// A 1-based collection of ints. Positions run from 1 to Size(); indexed
/// access outside that range throws VEKIndexError.
/// A value type: not safe for concurrent modification.
#ifndef VEKSYSTEM_VEKRAWCOLLINT_H
#define VEKSYSTEM_VEKRAWCOLLINT_H

#include <vector>

#include <VEKSystem/VEKSystemExport.h>

class VEKSYSTEM_EXPORT VEKRawCollint {
 public:
  VEKRawCollint() = default;

  /// The number of ints held.
  int Size() const noexcept { return static_cast<int>(_items.size()); }
  /// Adds iValue at the end.
  void Append(int iValue) { _items.push_back(iValue); }
  /// First position holding iValue, or 0.
  int Locate(int iValue) const noexcept;
  /// Empties the collection. With iMemoryMode 1 its storage is given back too;
  /// with 0 it is kept for reuse.
  void RemoveAll(int iMemoryMode = 1);

  /// The int at iPosition (1 to Size(); VEKIndexError outside).
  ///@{
  int& operator[](int iPosition);
  int operator[](int iPosition) const;
  ///@}

  /// Whether both collections hold the same ints in the same order, or not.
  ///@{
  friend bool operator==(const VEKRawCollint& a, const VEKRawCollint& b) {
    return a._items == b._items;
  }
  friend bool operator!=(const VEKRawCollint& a, const VEKRawCollint& b) { return !(a == b); }
  ///@}

 private:
  std::vector<int> _items;
};

#endif  // VEKSYSTEM_VEKRAWCOLLINT_H
