// How the two tools classes reach a material service for their own use: a
// component made by name, or the implementation of an interface for a late
// type, held for the length of one call; each service as a row of the
// framework's service table (VEKMatFramework/VEKMatServiceTable.h). Internal
// to the library.
//
// Threading: a VEKMatServiceRef is a local of one call; making one is as
// thread-safe as the platform's component factories and dictionary.
#ifndef VEKMATINTFSERVICES_SRC_VEKMATSERVICELOOKUP_H
#define VEKMATINTFSERVICES_SRC_VEKMATSERVICELOOKUP_H

#include <new>

#include <VEKMatFramework/VEKMatServiceTable.h>
#include <VEKSystem/VEKBaseUnknown.h>
#include <VEKSystem/VEKBaseUnknown_var.h>
#include <VEKSystem/VEKInstantiateComponent.h>
#include <VEKSystem/VEKObject.h>

// The interface of a new component iService, with one reference for the
// caller, or null when it cannot be made. The making's result is not needed:
// the platform leaves the out-pointer null on every failure.
template <class I>
I* VEKMakeService(const VEKMatTypedServiceUse<I>& iService) {
  void* made = nullptr;
  VEKInstantiateComponent(iService.use.service, *iService.use.iid, &made);
  return static_cast<I*>(static_cast<VEKBaseUnknown*>(made));
}

// The implementation of the interface of the late type iService, reached through a
// nameless platform object of that type, or null. The object itself is
// released at once: the interface carries its own reference.
template <class I>
I* VEKMakeLateTypeService(const VEKMatTypedServiceUse<I>& iService) {
  // The object keeps its late type as a string, and its first query may fill
  // a meta-class: no memory for either is "cannot be made" too, not an
  // exception through the caller's result code. The handle drops the object
  // however the query ends.
  void* found = nullptr;
  try {
    VEKObject* const object = new VEKObject(iService.use.service, nullptr);
    if (object == nullptr) return nullptr;
    const VEKBaseUnknown_var held(object, VEKAdoptRef);
    if (FAILED(object->QueryInterface(*iService.use.iid, &found))) return nullptr;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  return static_cast<I*>(static_cast<VEKBaseUnknown*>(found));
}

// Owns the one reference of a service obtained for a single call and
// releases it when the call ends, whatever path the call leaves by.
template <class I>
class VEKMatServiceRef {
 public:
  explicit VEKMatServiceRef(I* iService) noexcept : _service(iService) {}
  ~VEKMatServiceRef() {
    if (_service != nullptr) _service->Release();
  }
  VEKMatServiceRef(const VEKMatServiceRef&) = delete;
  VEKMatServiceRef& operator=(const VEKMatServiceRef&) = delete;

  explicit operator bool() const noexcept { return _service != nullptr; }
  I* operator->() const noexcept { return _service; }

 private:
  I* const _service;
};

#endif  // VEKMATINTFSERVICES_SRC_VEKMATSERVICELOOKUP_H
