/// @file
/// @class VEKListPtr
/// 1-based lists of object pointers that the platform passes along without
/// owning what they point to: no reference is taken or released.
/// Value types: not safe for concurrent modification.
#ifndef VEKSYSTEM_VEKLISTPTR_H
#define VEKSYSTEM_VEKLISTPTR_H

#include <vector>

#include <VEKSystem/VEKError.h>

class VEKBaseUnknown;
class VEKIPLMComponent;

template <class T>
class VEKListPtr {
 public:
  /// The number of pointers held.
  int Size() const noexcept { return static_cast<int>(_items.size()); }
  /// Adds iPointer at the end (null too), taking no reference.
  void Append(T* iPointer) { _items.push_back(iPointer); }
  /// First position holding iPointer, or 0.
  int Locate(const T* iPointer) const noexcept {
    for (std::size_t i = 0; i < _items.size(); ++i)
      if (_items[i] == iPointer) return static_cast<int>(i) + 1;
    return 0;
  }
  /// Empties the list; nothing is released.
  void RemoveAll() noexcept { _items.clear(); }
  /// The pointer at iPosition (1 to Size(); VEKIndexError outside).
  T* operator[](int iPosition) const {
    if (iPosition < 1 || iPosition > Size()) throw VEKIndexError("VEKListPtr: position out of range");
    return _items[static_cast<std::size_t>(iPosition) - 1];
  }

  /// Whether both lists hold the same pointers in the same order, or not.
  ///@{
  friend bool operator==(const VEKListPtr& a, const VEKListPtr& b) { return a._items == b._items; }
  friend bool operator!=(const VEKListPtr& a, const VEKListPtr& b) { return !(a == b); }
  ///@}

 private:
  std::vector<T*> _items;
};

/// The lists the platform passes: of base objects, and of product components.
///@{
using VEKListPtrVEKBaseUnknown = VEKListPtr<VEKBaseUnknown>;
using VEKListPtrVEKIPLMComponent = VEKListPtr<VEKIPLMComponent>;
///@}

#endif  // VEKSYSTEM_VEKLISTPTR_H
