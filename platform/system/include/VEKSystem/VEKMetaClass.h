/// @file
/// @class VEKMetaClass
/// Meta-classes: what the platform knows of a class by name. They are kept in a
/// process-wide table by class name, so asking twice for a name gives the same
/// VEKMetaClass; they live until the platform itself is unloaded. Two
/// different classes of one name are never merged: the second is refused.
///
/// Threading: every function here may be called from several threads at once.
#ifndef VEKSYSTEM_VEKMETACLASS_H
#define VEKSYSTEM_VEKMETACLASS_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include <VEKSystem/VEKClassModule.h>
#include <VEKSystem/VEKGuid.h>
#include <VEKSystem/VEKSystemExport.h>

/// Kinds of class a meta-class can describe.
enum VEKClassKind : int {
  VEKClassKindInterface = 0,
  VEKClassKindImplementation = 1,
  /// An extension that implements interfaces for the late type it names.
  VEKClassKindDataExtension = 2,
};

class VEKLateTypeName;

/// The late-type argument that names no late type.
#define VEK_NULL_LATE_TYPE "VEKNull"

class VEKSYSTEM_EXPORT VEKMetaClass {
 public:
  VEKMetaClass(const VEKMetaClass&) = delete;
  VEKMetaClass& operator=(const VEKMetaClass&) = delete;

  /// For an interface, its interface identifier; for a class, an identifier
  /// derived from the class name (the same in every process).
  const GUID& ClassId() const { return _classId; }
  /// The class or interface name.
  const char* ClassName() const { return _className.c_str(); }
  /// The VEKClassKind of the class.
  int Kind() const { return _kind; }
  /// The base's meta-class; null for the root.
  VEKMetaClass* BaseMetaClass() const { return _base; }
  /// The late type an extension implements interfaces for; "VEKNull" for none.
  const char* LateType() const { return _lateType.c_str(); }
  /// The framework (library) the class belongs to; "VEKNull" for none.
  const char* FrameworkName() const { return _framework.c_str(); }
  /// The size of an instance in bytes, as the class declared it (0 for an interface).
  std::size_t InstanceSize() const { return _instanceSize; }

  /// Non-zero when iClassName is this class's name or a base's; 0 for null.
  int IsAKindOf(const char* iClassName) const;
  /// True when iIID is this meta-class's identifier or a base's.
  bool Implements(const GUID& iIID) const;

 private:
  friend class VEKMetaClassTable;
  VEKMetaClass(const GUID& iClassId, const char* iClassName, int iKind, VEKMetaClass* iBase,
               const char* iLateType, const char* iFramework, std::size_t iInstanceSize);

  GUID _classId;
  std::string _className;
  int _kind;
  VEKMetaClass* _base;
  std::string _lateType;
  std::string _framework;
  std::size_t _instanceSize;
  friend class VEKBaseUnknown;

  /// What a query for an identifier finds in the class's own table.
  enum Answer : std::uint8_t {
    kAnswerNone = 0,      ///< not an identifier of the class
    kAnswerOwn = 1,       ///< the identifier of this class or of a base
    kAnswerIdentity = 2,  ///< IID_IUnknown or IID_VEKBaseUnknown: the object's identity
  };
  struct AnswerSlot {
    std::uint64_t words[2];
    Answer answer;
  };
  /// The identifier's two words folded and multiplied; the slot where its
  /// search starts is taken from the product's top bits, which every bit of
  /// the identifier reaches (identifiers often differ in their last byte only).
  static std::uint64_t MixOf(const GUID& iIID) noexcept {
    static_assert(sizeof(GUID) == 2 * sizeof(std::uint64_t), "an identifier is two 64-bit words");
    std::uint64_t words[2];
    std::memcpy(words, &iIID, sizeof(words));
    return (words[0] ^ words[1]) * 0x9E3779B97F4A7C15ull;
  }
  std::size_t SlotOf(std::uint64_t iMix) const noexcept {
    return static_cast<std::size_t>(iMix >> _answerShift);
  }
  /// The answer for iIID, whose MixOf is iMix: one probe of _answers (a few
  /// on a collision).
  Answer AnswerFor(const GUID& iIID, std::uint64_t iMix) const noexcept {
    std::uint64_t words[2];
    std::memcpy(words, &iIID, sizeof(words));
    const AnswerSlot* const slots = _answers.data();
    for (std::size_t i = SlotOf(iMix);; i = (i + 1) & _answerMask) {
      const AnswerSlot& slot = slots[i];
      if (slot.words[0] == words[0] && slot.words[1] == words[1]) return slot.answer;
      if (slot.answer == kAnswerNone) return kAnswerNone;
    }
  }
  Answer AnswerFor(const GUID& iIID) const noexcept { return AnswerFor(iIID, MixOf(iIID)); }
  void EnterAnswer(const GUID& iIID, Answer iAnswer);

  /// Identifiers of this class and of every base, most-derived first.
  std::vector<GUID> _implemented;
  /// The identifiers the class answers, built with the meta-class: every one
  /// of _implemented and IID_IUnknown, open-addressed in a table of a power
  /// of two slots at most a quarter full, so that a hit and a miss are one probe.
  std::vector<AnswerSlot> _answers;
  std::size_t _answerMask = 0;
  /// 64 less the number of bits of a slot's index (SlotOf).
  unsigned _answerShift = 63;
  /// The class name as a late type, interned by the platform: what the
  /// dictionary holds for objects of the class is kept there.
  const VEKLateTypeName* _asLateType = nullptr;
};

/// Gives the meta-class registered under iClassName, creating it with these
/// attributes on the first request. Later requests give the same meta-class
/// when they pass the same kind, base, late type and size (the framework may
/// differ); any other request is a second class of that name, which would
/// silently take the first one's place, and is refused through
/// VEKFatalError with a report naming the class and both frameworks. Null
/// late type or framework count as "VEKNull".
VEKSYSTEM_EXPORT VEKMetaClass* fct_RetrieveMetaObject(const char* iClassName, int iClassKind,
                                                      VEKMetaClass* iBaseMetaClass,
                                                      const char* iLateType,
                                                      const char* iFrameworkName,
                                                      std::size_t iInstanceSize);

/// Same for an interface: its meta-class carries iIID as ClassId; a second
/// declaration with another identifier or base is refused the same way.
VEKSYSTEM_EXPORT VEKMetaClass* fct_RetrieveInterfaceMetaObject(const IID& iIID,
                                                               const char* iInterfaceName,
                                                               VEKMetaClass* iBaseMetaClass,
                                                               const char* iFrameworkName);

/// The meta-class registered under iClassName, or null.
VEKSYSTEM_EXPORT VEKMetaClass* VEKFindMetaObject(const char* iClassName);

/// Declares, in a class body, the class-wide allocator that
/// VEK_IMPLEMENT_CLASS_STORAGE defines (VEK_DECLARE_CLASS_OPERATIONS
/// includes it): every class of a loadable module should have its own, so
/// that its objects keep that module mapped.
#define VEK_DECLARE_CLASS_STORAGE()                                                        \
  static void* operator new(std::size_t iSize) noexcept;                                   \
  static void* operator new(std::size_t iSize, std::align_val_t iAlignment) noexcept;      \
  static void operator delete(void* iPointer, std::size_t iSize) noexcept;                 \
  static void operator delete(void* iPointer, std::size_t iSize, std::align_val_t iAlignment) \
      noexcept;

/// Declares the class operations of an interface or class in its body. The
/// cached meta-class lives in the class's own source (VEK_IMPLEMENT_...), so
/// that only one library holds it.
#define VEK_DECLARE_CLASS_OPERATIONS(Class)             \
 public:                                                \
  static VEKMetaClass* MetaObject();                    \
  static const IID& ClassId();                          \
  static const char* ClassName();                       \
  VEKMetaClass* GetMetaObject() const override;         \
  const char* IsA() const override;                     \
  int IsAKindOf(const char* iClassName) const override; \
  VEK_DECLARE_CLASS_STORAGE()                           \
                                                        \
 private:

/// The class-wide allocator that VEK_DECLARE_CLASS_STORAGE declares
/// (VEK_IMPLEMENT_CLASS and VEK_IMPLEMENT_INTERFACE include it), to use in
/// the class's source, at namespace scope;
/// compiled into the module that defines the class: each object counts as one
/// of that module's (VEKClassModule.h), so that the module stays mapped while
/// any object of the class lives. An object of a derived class that declares
/// no class operations of its own (its size tells) may be defined elsewhere:
/// it is not counted here. The destructor function tells the platform
/// as the module begins to finalise, before any of its static objects is
/// destroyed, so that no call into its code is let in from then on.
#define VEK_IMPLEMENT_CLASS_STORAGE(Class)                                                 \
  namespace {                                                                               \
  const char Class##_VEKModuleAnchor = 0;                                                   \
  VEKClassModule* Class##_VEKModuleOf(std::size_t iSize) noexcept {                         \
    if (iSize != sizeof(Class)) return nullptr;                                             \
    static VEKClassModuleCache module;                                                      \
    return module.Get(&Class##_VEKModuleAnchor);                                            \
  }                                                                                         \
  __attribute__((destructor)) void Class##_VEKModuleFinalising() noexcept {                 \
    VEKClassModuleFinalising(&Class##_VEKModuleAnchor);                                     \
  }                                                                                         \
  }                                                                                         \
  void* Class::operator new(std::size_t iSize) noexcept {                                   \
    return VEKClassModuleNew(Class##_VEKModuleOf(iSize), iSize);                            \
  }                                                                                         \
  void* Class::operator new(std::size_t iSize, std::align_val_t iAlignment) noexcept {      \
    return VEKClassModuleNewAligned(Class##_VEKModuleOf(iSize), iSize, iAlignment);         \
  }                                                                                         \
  void Class::operator delete(void* iPointer, std::size_t iSize) noexcept {                 \
    VEKClassModuleDelete(Class##_VEKModuleOf(iSize), iPointer);                             \
  }                                                                                         \
  void Class::operator delete(void* iPointer, std::size_t iSize,                            \
                              std::align_val_t iAlignment) noexcept {                       \
    VEKClassModuleDeleteAligned(Class##_VEKModuleOf(iSize), iPointer, iAlignment);          \
  }

/// The class operations that VEK_DECLARE_CLASS_OPERATIONS declares, answered
/// from the meta-class; used by the VEK_IMPLEMENT_ macros below.
#define VEK_IMPLEMENT_CLASS_OPERATIONS_(Class)                         \
  const IID& Class::ClassId() { return MetaObject()->ClassId(); }      \
  const char* Class::ClassName() { return MetaObject()->ClassName(); } \
  VEKMetaClass* Class::GetMetaObject() const { return MetaObject(); }  \
  const char* Class::IsA() const { return MetaObject()->ClassName(); } \
  int Class::IsAKindOf(const char* iClassName) const { return MetaObject()->IsAKindOf(iClassName); }

/// In the interface's source: its meta-class, built on first use under the
/// language's thread-safe initialisation.
#define VEK_IMPLEMENT_INTERFACE(Interface, Base, Framework)                   \
  VEKMetaClass* Interface::MetaObject() {                                     \
    static VEKMetaClass* const meta_object = fct_RetrieveInterfaceMetaObject( \
        IID_##Interface, #Interface, Base::MetaObject(), Framework);          \
    return meta_object;                                                       \
  }                                                                           \
  VEK_IMPLEMENT_CLASS_STORAGE(Interface)                                     \
  VEK_IMPLEMENT_CLASS_OPERATIONS_(Interface)

/// In a class's source: its meta-class of the given kind and late type. Base
/// must be a base class of Class: the meta-class chain is what QueryInterface
/// answers from.
#define VEK_IMPLEMENT_CLASS(Class, Base, Kind, LateType, Framework)               \
  VEKMetaClass* Class::MetaObject() {                                             \
    static_assert(std::is_base_of<Base, Class>::value,                            \
                  "VEK_IMPLEMENT_CLASS: " #Class " does not derive from " #Base); \
    static VEKMetaClass* const meta_object = fct_RetrieveMetaObject(              \
        #Class, Kind, Base::MetaObject(), LateType, Framework, sizeof(Class));    \
    return meta_object;                                                           \
  }                                                                               \
  VEK_IMPLEMENT_CLASS_STORAGE(Class)                                             \
  VEK_IMPLEMENT_CLASS_OPERATIONS_(Class)

#endif  // VEKSYSTEM_VEKMETACLASS_H
