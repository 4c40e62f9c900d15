/// @file
/// @class VEKBaseUnknown
/// The base object of the platform: atomic reference counting, interface query
/// by identifier or by name, the meta-class operations, weak references and the
/// class-wide allocator.
///
/// Lifetime of plugin code, for plugin authors:
/// - Declare every class of the plugin with VEK_DECLARE_CLASS_OPERATIONS and
///   VEK_IMPLEMENT_CLASS (VEKMetaClass.h). Every object of such a class keeps
///   the module that defines it mapped until it dies, however it was made (a
///   factory, a plain new in the plugin's own code, an exported function)
///   and however it dies (its last Release, or a plain delete for an object
///   that never handed out a weak reference).
/// - So an object of the plugin's classes that the plugin keeps in its own
///   static storage keeps the plugin loaded until it is released: release
///   such caches when their last user is gone, or give their class the base
///   object's allocator (declare VEK_DECLARE_CLASS_STORAGE and define the
///   operators with VEKBaseUnknown's) so that it does not count.
/// - An object of a class without those macros is kept only when registered
///   code of the module (a creation function, a component factory, an
///   implementation of VEKSystemRegistration.h) made it.
/// - A module whose last object died closes when no thread can still be
///   running or returning into its code (VEKPlugin.h says when): at once
///   after a last Release made by the host; after a Release that returns
///   into the module itself (a method that releases its own object, a
///   thread of the plugin) or a plain delete, once that thread reached a
///   quiescent point (VEKUnloadPlugin, VEKCloseUnusedPlugins, its end).
/// - A thread that the plugin starts holds a reference on one of the
///   plugin's objects while it runs the plugin's code, or is joined before
///   the plugin's last object is released. The platform stays mapped while
///   any module is held.
/// - Plugins loaded with VEKLoadPlugin (VEKPlugin.h) are held by the
///   platform at no loader cost; a plugin opened with a raw dlopen is held
///   with a loader reference while any of its objects lives.
/// - From the moment a module starts to unload, calls of its registered code
///   are refused ("cannot be made": VEKInstantiateComponent answers E_FAIL, a
///   query E_NOINTERFACE), and its registrations leave with it.
///
/// Threading: AddRef, Release, QueryInterface and GetComponentWeakRef may be
/// called from several threads on the same object at once.
#ifndef VEKSYSTEM_VEKBASEUNKNOWN_H
#define VEKSYSTEM_VEKBASEUNKNOWN_H

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>

#include <VEKSystem/IUnknown.h>

class VEKLateTypeName;
class VEKMetaClass;
class VEKModulePin;
class VEKSysWeakRef;

/// The interface identifier of VEKBaseUnknown, for QueryInterface.
extern VEKSYSTEM_EXPORT const IID IID_VEKBaseUnknown;

class VEKSYSTEM_EXPORT VEKBaseUnknown : public IUnknown {
 public:
  /// A new object is born with one reference, owned by whoever made it.
  VEKBaseUnknown() noexcept;
  /// A copy is a new object: it gets its own count of one and no weak
  /// references; nothing of the source's identity is copied.
  VEKBaseUnknown(const VEKBaseUnknown& iOther) noexcept;
  /// Assignment keeps the target's identity (count, weak references).
  VEKBaseUnknown& operator=(const VEKBaseUnknown& iOther) noexcept;

  /// Class-wide allocator. Returns null when no memory is given, so that a
  /// new-expression of a base object yields null instead of throwing.
  static void* operator new(std::size_t iSize) noexcept;
  /// Same for a class whose alignment exceeds the default one (a member
  /// declared alignas(64), say): the block honours iAlignment.
  static void* operator new(std::size_t iSize, std::align_val_t iAlignment) noexcept;
  /// Frees a block of the matching operator new.
  static void operator delete(void* iPointer) noexcept;
  /// Frees a block of the aligned operator new.
  static void operator delete(void* iPointer, std::align_val_t iAlignment) noexcept;

  /// The class operations of the root class: its meta-class, identifier
  /// (IID_VEKBaseUnknown) and name ("VEKBaseUnknown"). Every class declaring
  /// VEK_DECLARE_CLASS_OPERATIONS has its own.
  ///@{
  static VEKMetaClass* MetaObject();
  static const IID& ClassId();
  static const char* ClassName();
  ///@}

  /// Succeeds for IID_IUnknown, for every identifier on the object's
  /// meta-class chain, and for an implementation registered in the interface
  /// dictionary for the object's class name. On failure *oPPV is null; the
  /// answer is E_OUTOFMEMORY when the implementation, or the class's
  /// meta-class on its first query, could not be made for want of memory,
  /// E_NOINTERFACE when there is none to make; no exception leaves it.
  /// An extension (an object with an implementing object other than itself,
  /// see SetImpl) answers only its own chain itself: IID_IUnknown,
  /// IID_VEKBaseUnknown and every other identifier are asked of its
  /// implementing object, so that every interface of one object leads back
  /// to the same IUnknown.
  HRESULT QueryInterface(const IID& iIID, void** oPPV) override;
  /// Adds one reference.
  ULONG AddRef() override;
  /// Drops one reference; the object deletes itself when none is left. A
  /// Release with no reference left is a fatal error (VEKFatalError); debug
  /// builds keep the last blocks freed aside for a while so that a second
  /// Release soon after is caught rather than reading freed memory.
  ULONG Release() override;

  /// Automation entry points: the stand-in platform has no type library.
  /// All four answer E_NOTIMPL.
  ///@{
  virtual HRESULT GetTypeInfoCount(unsigned int* oCount);
  virtual HRESULT GetTypeInfo(unsigned int iIndex, unsigned long iLocale, void** oTypeInfo);
  virtual HRESULT GetIDsOfNames(const IID& iIID, char** iNames, unsigned int iCount,
                                unsigned long iLocale, long* oIds);
  virtual HRESULT Invoke(long iId, const IID& iIID, unsigned long iLocale, unsigned short iFlags,
                         void* iParams, void* oResult, void* oException, unsigned int* oArgError);
  ///@}

  /// Query by interface name: a name on the object's own meta-class chain
  /// (or, for an extension, its owner's), else the name of an interface
  /// meta-class known to the platform, such as every interface entered in the
  /// dictionary. E_NOINTERFACE (and null) for an unknown name, E_OUTOFMEMORY
  /// (and null) when a meta-class could not be built for want of memory.
  virtual HRESULT QueryInterface(const char* iInterfaceName, void** oPPV);

  virtual ~VEKBaseUnknown();

  /// The meta-class of the object's dynamic class, and that class's name.
  ///@{
  virtual VEKMetaClass* GetMetaObject() const;
  virtual const char* IsA() const;
  ///@}
  /// Non-zero when iClassName is the class's name or that of a base class.
  virtual int IsAKindOf(const char* iClassName) const;

  /// The implementing object, without a reference: the object itself, or the
  /// object an extension was made for, followed to the root of a chain of
  /// extensions. It is the object's identity: handles and IsEqual compare
  /// it. iFlag is reserved (pass 0).
  virtual VEKBaseUnknown* GetImpl(int iFlag = 0) const;
  /// Makes this object an extension of iImpl (holding one reference on it,
  /// so that the owner outlives its extensions); null or the object itself
  /// makes it its own implementation again. An iImpl that is this object's
  /// extension, directly or down a chain, would close a loop: that is
  /// refused through VEKFatalError, with nothing changed.
  virtual void SetImpl(VEKBaseUnknown* iImpl);
  /// 1 for an object that stands for nothing; 0 for every ordinary object.
  virtual int IsNull() const;
  /// Non-zero when both objects have the same implementing object.
  virtual int IsEqual(const VEKBaseUnknown* iOther) const;
  /// Component life-cycle hook; the base object has none (E_NOTIMPL).
  virtual HRESULT ChangeComponentState(int iFromState, int iToState, const void* iData);

  /// A new weak reference on this object, owned by the caller (who calls its
  /// Release), or null when no memory is given. Weak references on one object
  /// share its weak control block, so two of them may have one address; each
  /// call still gives one reference that needs its own Release.
  /// An object that handed out a weak reference must die through its last
  /// Release: only Release marks it as dying before its derived destructors
  /// run, so that no weak reference can give it out again. Destroying it any
  /// other way (automatic storage, a plain delete) is a fatal error.
  VEKSysWeakRef* GetComponentWeakRef() const;

 protected:
  /// The query rule shared by every base object: the object itself for
  /// IID_IUnknown and for every identifier on its meta-class chain, else the
  /// implementation that the interface dictionary holds for iLateType.
  /// E_OUTOFMEMORY when making that implementation ran out of memory (a
  /// base-object allocation on this thread gave null, or std::bad_alloc was
  /// thrown), E_NOINTERFACE when nothing implements iIID.
  HRESULT QueryInterfaceForLateType(const char* iLateType, const IID& iIID, void** oPPV);

 private:
  friend class VEKSysWeakRef;
  friend class VEKRegistrationGate;
  friend class VEKObject;
  friend class VEKSubscriptionTable;
  struct WeakControl;

  /// QueryInterfaceForLateType, where a null iLateType stands for IsA(),
  /// asked only when the query reaches the dictionary.
  /// iInterned, when given, is iLateType's record (VEKLateTypeName.h).
  HRESULT QueryOwnChainFirst(const char* iLateType, const VEKLateTypeName* iInterned,
                             const IID& iIID, void** oPPV);
  /// What the class's own table answers for iIID: the object itself, surely
  /// nothing, or ask further (QueryBeyondOwnChain).
  enum class OwnAnswer : unsigned char { kFound, kNone, kAskFurther };
  /// iMix: the identifier's mix (VEKMetaClass::MixOf).
  static OwnAnswer AnswerFromOwnClass(const VEKMetaClass& iMeta, bool iExtension, const IID& iIID,
                                      std::uint64_t iMix) noexcept;
  /// True when the record of the object's late type, its class name, tells
  /// that the dictionary holds no implementation of iIID for it (while the
  /// dictionary is unchanged); iMeta is the object's meta-class.
  bool OwnLateTypeSurelyLacks(const VEKMetaClass& iMeta, const IID& iIID) const noexcept;
  /// The part of a query that the class's own table does not answer: the
  /// owner of an extension, else the dictionary; iMeta is the object's
  /// meta-class.
  HRESULT QueryBeyondOwnChain(const char* iLateType, const VEKLateTypeName* iInterned,
                              const VEKMetaClass* iMeta, const IID& iIID, void** oPPV);

  /// Keeps the module of iPin open until this object is destroyed (first
  /// module only); called for objects made by a plugin's registered code.
  void KeepModule(VEKModulePin* iPin) noexcept;

  /// Takes a reference unless the count already reached zero; lets a weak
  /// reference resolve without resurrecting an object being destroyed.
  bool TryAddRef() noexcept;
  WeakControl* EnsureWeakControl() const noexcept;

  std::atomic<std::int32_t> _refCount;
  mutable std::atomic<WeakControl*> _weakControl;
  VEKBaseUnknown* _impl;
  /// The module whose code made this object, held open while it lives.
  std::atomic<VEKModulePin*> _module;
};

/// Base objects constructed and not yet destroyed, and weak references made
/// and not yet released, in all, in the whole process. Kept in every build, counted on per-thread stripes so that
/// threads making and destroying objects at once do not contend: the sum is
/// exact while no other thread makes or destroys one, as when a leak check
/// compares it before and after the code it watches.
VEKSYSTEM_EXPORT std::size_t VEKLiveObjectCount() noexcept;

#endif  // VEKSYSTEM_VEKBASEUNKNOWN_H
