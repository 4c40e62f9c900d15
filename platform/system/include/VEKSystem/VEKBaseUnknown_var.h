/// @file
/// @class VEKBaseUnknown_var
/// Handles: smart pointers on base objects. A handle holds its own reference
/// and releases it when destroyed or reassigned. A typed handle
/// (`VEKTypedVar<I>`, spelled `I_var`) holds an interface I; built or assigned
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
  /// A null handle.
  ///@{
  VEKBaseUnknown_var() noexcept : _pointer(nullptr) {}
  VEKBaseUnknown_var(std::nullptr_t) noexcept : _pointer(nullptr) {}
  ///@}
  /// A handle on iPointer (null allowed), with a reference of its own.
  VEKBaseUnknown_var(VEKBaseUnknown* iPointer) noexcept : _pointer(iPointer) { AddRefPointer(); }
  /// Takes over the reference iPointer carries (null gives a null handle);
  /// the handle releases it when destroyed or reassigned.
  VEKBaseUnknown_var(VEKBaseUnknown* iPointer, VEKAdoptRefTag) noexcept : _pointer(iPointer) {}
  /// A second handle on iOther's object, with a reference of its own.
  VEKBaseUnknown_var(const VEKBaseUnknown_var& iOther) noexcept : _pointer(iOther._pointer) {
    AddRefPointer();
  }
  /// Takes iOther's reference over and leaves iOther null.
  VEKBaseUnknown_var(VEKBaseUnknown_var&& iOther) noexcept : _pointer(iOther._pointer) {
    iOther._pointer = nullptr;
  }
  /// Releases the reference held, if any.
  ~VEKBaseUnknown_var() { ReleasePointer(); }

  /// Holds iOther's object (its own reference) and releases the old one.
  VEKBaseUnknown_var& operator=(const VEKBaseUnknown_var& iOther) noexcept {
    Reset(iOther._pointer);
    return *this;
  }
  /// Takes iOther's reference over, releases the old one, leaves iOther null.
  VEKBaseUnknown_var& operator=(VEKBaseUnknown_var&& iOther) noexcept {
    if (this != &iOther) {
      ReleasePointer();
      _pointer = iOther._pointer;
      iOther._pointer = nullptr;
    }
    return *this;
  }
  /// Holds iPointer (its own reference) and releases the old object.
  VEKBaseUnknown_var& operator=(VEKBaseUnknown* iPointer) noexcept {
    Reset(iPointer);
    return *this;
  }

  /// The object held; ThrowErrorNullVar for a null handle.
  ///@{
  VEKBaseUnknown* operator->() const { return Checked(); }
  VEKBaseUnknown& operator*() const { return *Checked(); }
  ///@}
  /// Whether the handle holds an object.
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
  ///@{
  bool operator==(const VEKBaseUnknown_var& iOther) const noexcept {
    return SameObject(_pointer, iOther._pointer);
  }
  /// The handles hold different objects.
  bool operator!=(const VEKBaseUnknown_var& iOther) const noexcept {
    return !SameObject(_pointer, iOther._pointer);
  }
  ///@}

 protected:
  /// The object held; ThrowErrorNullVar for a null handle.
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

  /// The object held (one reference), or null.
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

/// A handle on an interface T: see VEKBaseUnknown_var for how it holds its
/// object. Built or assigned from anything but a T*, it queries the object for
/// T and is null when the object lacks it.
template <class T>
class VEKTypedVar : public VEKBaseUnknown_var {
 public:
  /// A null handle.
  ///@{
  VEKTypedVar() noexcept = default;
  VEKTypedVar(std::nullptr_t) noexcept {}
  ///@}
  /// A handle on iPointer (null allowed), with a reference of its own.
  VEKTypedVar(T* iPointer) noexcept : VEKBaseUnknown_var(iPointer) {}
  /// Takes over the reference iPointer carries, like the untyped form.
  VEKTypedVar(T* iPointer, VEKAdoptRefTag) noexcept : VEKBaseUnknown_var(iPointer, VEKAdoptRef) {}
  /// Copies and moves as VEKBaseUnknown_var does.
  ///@{
  VEKTypedVar(const VEKTypedVar& iOther) noexcept = default;
  VEKTypedVar(VEKTypedVar&& iOther) noexcept = default;
  ///@}
  /// Casting constructor: queries the object for T.
  VEKTypedVar(const VEKBaseUnknown_var& iOther) { __CastTo(iOther.Get()); }
  /// Casting constructor: queries the object for T.
  VEKTypedVar(VEKBaseUnknown* iObject) { __CastTo(iObject); }
  /// Releases the reference held, if any.
  ~VEKTypedVar() = default;

  /// Copies and moves as VEKBaseUnknown_var does.
  ///@{
  VEKTypedVar& operator=(const VEKTypedVar& iOther) noexcept = default;
  VEKTypedVar& operator=(VEKTypedVar&& iOther) noexcept = default;
  ///@}
  /// Releases the object held and becomes null.
  VEKTypedVar& operator=(std::nullptr_t) noexcept {
    Reset(nullptr);
    return *this;
  }
  /// Holds iPointer (its own reference) and releases the old object.
  VEKTypedVar& operator=(T* iPointer) noexcept {
    Reset(iPointer);
    return *this;
  }
  /// Casting assignments: query the object for T (null when it lacks T).
  ///@{
  VEKTypedVar& operator=(const VEKBaseUnknown_var& iOther) {
    __CastTo(iOther.Get());
    return *this;
  }
  VEKTypedVar& operator=(VEKBaseUnknown* iObject) {
    __CastTo(iObject);
    return *this;
  }
  ///@}

  /// The interface held; ThrowErrorNullVar for a null handle.
  ///@{
  T* operator->() const { return static_cast<T*>(Checked()); }
  T& operator*() const { return *static_cast<T*>(Checked()); }
  ///@}
  /// The interface held, without a reference for the caller; null for a null handle.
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
