// Internal: the meta-class cache of the library's notification and NLS info
// classes. A class keeps its meta-class in a private static atomic pointer,
// null until first asked for. Two threads asking at once may both retrieve
// it; the platform gives the same meta-class for a name every time, so both
// store the same pointer and every answer is the same.
#ifndef VEKMATINTERFACES_SRC_VEKMATCACHEDMETACLASS_H
#define VEKMATINTERFACES_SRC_VEKMATCACHEDMETACLASS_H

#include <atomic>
#include <cstddef>

#include <VEKSystem/VEKMetaClass.h>

// The framework every class of the library is declared in.
#define VEKMAT_FRAMEWORK_NAME "VEKMatInterfaces"

// The cached meta-class, retrieved (kind 1, no late type) on first use with
// the base meta-class that iBase gives. Lock-free once filled.
inline VEKMetaClass* VEKMatCachedMetaObject(std::atomic<VEKMetaClass*>& ioCache,
                                            const char* iClassName, VEKMetaClass* (*iBase)(),
                                            std::size_t iInstanceSize) {
  VEKMetaClass* meta = ioCache.load(std::memory_order_acquire);
  if (meta != nullptr) return meta;
  meta = fct_RetrieveMetaObject(iClassName, VEKClassKindImplementation, iBase(), VEK_NULL_LATE_TYPE,
                                VEKMAT_FRAMEWORK_NAME, iInstanceSize);
  ioCache.store(meta, std::memory_order_release);
  return meta;
}

// The class operations that read the class's own meta-class, the class's
// own allocator and CreateItself, which makes nothing: no class of the
// library can be made by name. The allocator is the base object's: the
// library keeps objects of its own classes in static storage (cached
// infos), which would hold it mapped for ever if they counted as its
// objects; and it must not count as objects of the module of its base
// either. Its objects are held by the registered calls that made them.
#define VEKMAT_IMPLEMENT_CLASS_OPERATIONS(Class, Base)                                    \
  std::atomic<VEKMetaClass*> Class::meta_object{nullptr};                                 \
  VEKMetaClass* Class::MetaObject() {                                                     \
    return VEKMatCachedMetaObject(meta_object, #Class, &Base::MetaObject, sizeof(Class)); \
  }                                                                                       \
  VEKBaseUnknown* Class::CreateItself() { return nullptr; }                               \
  void* Class::operator new(std::size_t iSize) noexcept {                                 \
    return VEKBaseUnknown::operator new(iSize);                                           \
  }                                                                                       \
  void* Class::operator new(std::size_t iSize, std::align_val_t iAlignment) noexcept {    \
    return VEKBaseUnknown::operator new(iSize, iAlignment);                               \
  }                                                                                       \
  void Class::operator delete(void* iPointer, std::size_t) noexcept {                     \
    VEKBaseUnknown::operator delete(iPointer);                                            \
  }                                                                                       \
  void Class::operator delete(void* iPointer, std::size_t,                                \
                              std::align_val_t iAlignment) noexcept {                     \
    VEKBaseUnknown::operator delete(iPointer, iAlignment);                                \
  }                                                                                       \
  VEK_IMPLEMENT_CLASS_OPERATIONS_(Class)

#endif  // VEKMATINTERFACES_SRC_VEKMATCACHEDMETACLASS_H
