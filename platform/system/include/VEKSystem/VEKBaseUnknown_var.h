/// @file
/// Handles: smart pointers on base objects. A handle holds its own reference
/// and releases it when destroyed or reassigned. A typed handle
/// (VEKTypedVar<I>, spelled I_var) holds an interface I; built or assigned
/// from anything but an I*, it queries the object for I and is null when the
/// object lacks it. Using a null handle (->, *) calls ThrowErrorNullVar.
///
/// Threading: a handle is a value; distinct handles on one object may be used
/// from several threads at once.
#ifndef VEKSYSTEM_VEKBASEUNKNOWN_VAR_H
#define VEKSYSTEM_VEKBASEUNKNOWN_VAR_H

#include <cstddef>

#include <VEKSystem/VEKBaseUnknown.h>

/// Throws VEKNullVarError. Called by every handle used while null.
[[noreturn]] VEKSYSTEM_EXPORT void ThrowErrorNullVar();

/// Marks a handle construction that takes over the reference the pointer
/// already carries instead of taking one of its own: the way to hold the
/// first reference of an object just made with new,
/// `VEKBaseUnknown_var held(new VEKObject(type, name), VEKAdoptRef);`.
/// Without it the handle adds a reference and the object's first one leaks.
struct VEKAdoptRefTag {
  explicit constexpr VEKAdoptRefTag() = default;
};
/// The one value of VEKAdoptRefTag, passed as the handle's second argument.
constexpr VEKAdoptRefTag VEKAdoptRef{};

class VEKSYSTEM_EXPORT VEKBaseUnknown_var {
 public:
  VEKBaseUnknown_var() noexcept : _pointer(nullptr) {}
  VEKBaseUnknown_var(std::nullptr_t) noexcept : _pointer(nullptr) {}
  VEKBaseUnknown_var(VEKBaseUnknown* iPointer) noexcept : _pointer(iPointer) { AddRefPointer(); }
  /// Takes over the reference iPointer carries (null gives a null handle);
  /// the handle releases it when destroyed or reassigned.
  VEKBaseUnknown_var(VEKBaseUnknown* iPointer, VEKAdoptRefTag) noexcept : _pointer(iPointer) {}
  VEKBaseUnknown_var(const VEKBaseUnknown_var& iOther) noexcept : _pointer(iOther._pointer) {
    AddRefPointer();
  }
  VEKBaseUnknown_var(VEKBaseUnknown_var&& iOther) noexcept : _pointer(iOther._pointer) {
    iOther._pointer = nullptr;
  }
  ~VEKBaseUnknown_var() { ReleasePointer(); }

  VEKBaseUnknown_var& operator=(const VEKBaseUnknown_var& iOther) noexcept {
    Reset(iOther._pointer);
    return *this;
  }
  VEKBaseUnknown_var& operator=(VEKBaseUnknown_var&& iOther) noexcept {
    if (this != &iOther) {
      ReleasePointer();
      _pointer = iOther._pointer;
      iOther._pointer = nullptr;
    }
    return *this;
  }
  VEKBaseUnknown_var& operator=(VEKBaseUnknown* iPointer) noexcept {
    Reset(iPointer);
    return *this;
  }

  VEKBaseUnknown* operator->() const { return Checked(); }
  VEKBaseUnknown& operator*() const { return *Checked(); }
  explicit operator bool() const noexcept { return _pointer != nullptr; }

  /// The object held, without a reference for the caller; null for a null handle.
  VEKBaseUnknown* Get() const noexcept { return _pointer; }

  /// Same object: the same implementing object (GetImpl), so that a handle
  /// on an extension equals one on its owner or on another of its
  /// extensions. Two nulls are equal; null equals nothing else.
  bool operator==(const VEKBaseUnknown* iPointer) const noexcept {
    return SameObject(_pointer, iPointer);
  }
  /// Not the same object (see operator==).
  bool operator!=(const VEKBaseUnknown* iPointer) const noexcept {
    return !SameObject(_pointer, iPointer);
  }
  /// Both handles hold the same object (see operator== with a pointer).
  bool operator==(const VEKBaseUnknown_var& iOther) const noexcept {
    return SameObject(_pointer, iOther._pointer);
  }
  /// The handles hold different objects.
  bool operator!=(const VEKBaseUnknown_var& iOther) const noexcept {
    return !SameObject(_pointer, iOther._pointer);
  }

 protected:
  VEKBaseUnknown* Checked() const {
    if (_pointer == nullptr) ThrowErrorNullVar();
    return _pointer;
  }
  /// Takes a reference on iPointer before dropping the old one, so that
  /// assigning a handle its own object is safe.
  void Reset(VEKBaseUnknown* iPointer) noexcept {
    if (iPointer != nullptr) iPointer->AddRef();
    VEKBaseUnknown* old = _pointer;
    _pointer = iPointer;
    if (old != nullptr) old->Release();
  }
  /// Adopts a pointer that already carries a reference for this handle.
  void Adopt(VEKBaseUnknown* iPointer) noexcept {
    VEKBaseUnknown* old = _pointer;
    _pointer = iPointer;
    if (old != nullptr) old->Release();
  }

  VEKBaseUnknown* _pointer;

 private:
  static bool SameObject(const VEKBaseUnknown* iFirst, const VEKBaseUnknown* iSecond) noexcept {
    if (iFirst == iSecond) return true;
    if (iFirst == nullptr || iSecond == nullptr) return false;
    return iFirst->GetImpl() == iSecond->GetImpl();
  }
  void AddRefPointer() noexcept {
    if (_pointer != nullptr) _pointer->AddRef();
  }
  void ReleasePointer() noexcept {
    if (_pointer != nullptr) _pointer->Release();
    _pointer = nullptr;
  }
};

template <class T>
class VEKTypedVar : public VEKBaseUnknown_var {
 public:
  VEKTypedVar() noexcept = default;
  VEKTypedVar(std::nullptr_t) noexcept {}
  VEKTypedVar(T* iPointer) noexcept : VEKBaseUnknown_var(iPointer) {}
  /// Takes over the reference iPointer carries, like the untyped form.
  VEKTypedVar(T* iPointer, VEKAdoptRefTag) noexcept : VEKBaseUnknown_var(iPointer, VEKAdoptRef) {}
  VEKTypedVar(const VEKTypedVar& iOther) noexcept = default;
  VEKTypedVar(VEKTypedVar&& iOther) noexcept = default;
  /// Casting constructors: query the object for T.
  VEKTypedVar(const VEKBaseUnknown_var& iOther) { __CastTo(iOther.Get()); }
  VEKTypedVar(VEKBaseUnknown* iObject) { __CastTo(iObject); }
  ~VEKTypedVar() = default;

  VEKTypedVar& operator=(const VEKTypedVar& iOther) noexcept = default;
  VEKTypedVar& operator=(VEKTypedVar&& iOther) noexcept = default;
  VEKTypedVar& operator=(std::nullptr_t) noexcept {
    Reset(nullptr);
    return *this;
  }
  VEKTypedVar& operator=(T* iPointer) noexcept {
    Reset(iPointer);
    return *this;
  }
  VEKTypedVar& operator=(const VEKBaseUnknown_var& iOther) {
    __CastTo(iOther.Get());
    return *this;
  }
  VEKTypedVar& operator=(VEKBaseUnknown* iObject) {
    __CastTo(iObject);
    return *this;
  }

  T* operator->() const { return static_cast<T*>(Checked()); }
  T& operator*() const { return *static_cast<T*>(Checked()); }
  T* Get() const noexcept { return static_cast<T*>(_pointer); }

  /// Sets this handle to iObject's interface T (its own reference), or to null
  /// when iObject is null or lacks T.
  void __CastTo(VEKBaseUnknown* iObject) {
    void* found = nullptr;
    if (iObject != nullptr && iObject->QueryInterface(T::ClassId(), &found) < 0) found = nullptr;
    Adopt(static_cast<VEKBaseUnknown*>(found));
  }
};

#endif  // VEKSYSTEM_VEKBASEUNKNOWN_VAR_H
