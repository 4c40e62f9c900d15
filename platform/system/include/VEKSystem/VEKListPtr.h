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
  int Size() const noexcept { return static_cast<int>(_items.size()); }
  void Append(T* iPointer) { _items.push_back(iPointer); }
  /// First position holding iPointer, or 0.
  int Locate(const T* iPointer) const noexcept {
    for (std::size_t i = 0; i < _items.size(); ++i)
      if (_items[i] == iPointer) return static_cast<int>(i) + 1;
    return 0;
  }
  void RemoveAll() noexcept { _items.clear(); }
  T* operator[](int iPosition) const {
    if (iPosition < 1 || iPosition > Size()) throw VEKIndexError("VEKListPtr: position out of range");
    return _items[static_cast<std::size_t>(iPosition) - 1];
  }

  friend bool operator==(const VEKListPtr& a, const VEKListPtr& b) { return a._items == b._items; }
  friend bool operator!=(const VEKListPtr& a, const VEKListPtr& b) { return !(a == b); }

 private:
  std::vector<T*> _items;
};

using VEKListPtrVEKBaseUnknown = VEKListPtr<VEKBaseUnknown>;
using VEKListPtrVEKIPLMComponent = VEKListPtr<VEKIPLMComponent>;

#endif  // VEKSYSTEM_VEKLISTPTR_H
