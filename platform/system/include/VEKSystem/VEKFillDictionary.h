/// @file
/// @class VEKFillDictionary
/// The interface dictionary: which creation function implements an interface
/// for a late type. A static VEKFillDictionary object enters one
/// implementation when its library loads, and its destructor takes the entry
/// out again when the library unloads, so no creation function of an unloaded
/// library can ever be called. Entering a second implementation for the same
/// late type and interface hides the first until the second leaves.
///
/// Lifetime of the plugin that holds a creation function: the plugin stays
/// mapped while the function runs and while an object it gave back lives. A
/// plugin loaded with VEKLoadPlugin is held by the platform itself (a count
/// on the thread's stripe, no loader call); one opened with a raw dlopen is
/// held with a loader reference (dlopen with RTLD_NOLOAD), taken when its
/// first call or object arrives (VEKPlugin.h). After VEKUnloadPlugin or the
/// host's dlclose, the plugin leaves only once all of them are gone.
/// Taking an entry out waits until no call of its creation function is
/// running; a creation function must not take out its own entry.
///
/// A creation function may query objects, the owner too; a query that comes
/// back, on the same thread, to the (object, interface) pair whose creation is
/// running answers E_NOINTERFACE instead of recursing.
///
/// Threading: the dictionary may be filled, emptied and consulted from several
/// threads at once. A creation function runs outside the dictionary's lock.
#ifndef VEKSYSTEM_VEKFILLDICTIONARY_H
#define VEKSYSTEM_VEKFILLDICTIONARY_H

#include <cstdint>

#include <VEKSystem/VEKBaseUnknown.h>

class VEKMetaClass;

/// Makes the implementation for iOwner (the object queried); iOuter is
/// reserved (null). Returns the interface with one reference, or null.
using VEKCreationFunction = IUnknown* (*)(VEKBaseUnknown* iOwner, VEKBaseUnknown* iOuter);

class VEKSYSTEM_EXPORT VEKFillDictionary {
 public:
  /// Enters iCreate as the implementation of the interface of iInterfaceMeta
  /// for the late type of iImplementationMeta: the late type it extends when
  /// it is a data extension, else its own class name. iReserved is null and
  /// iMode is 1.
  ///@{
  VEKFillDictionary(VEKMetaClass* iImplementationMeta, VEKMetaClass* iInterfaceMeta,
                    VEKCreationFunction iCreate, const char* iReserved, int iMode);
  /// Takes the entry out; waits until no call of its creation function runs.
  ~VEKFillDictionary();
  VEKFillDictionary(const VEKFillDictionary&) = delete;
  VEKFillDictionary& operator=(const VEKFillDictionary&) = delete;
  ///@}

 private:
  std::uint64_t _token;
};

/// The creation step a creation function delegates to: makes the object with
/// iCreateItself, makes it an extension of iOwner and gives its interface
/// iIID (one reference). Null when iCreateItself is null or gives null, or
/// when the object lacks iIID. iOuter and iImplementationMeta are reserved.
/// When iCreateItself gives null because its base-object allocation failed,
/// the query that called the creation function answers E_OUTOFMEMORY.
VEKSYSTEM_EXPORT IUnknown* ToCreateBOA(VEKBaseUnknown* iOwner, VEKBaseUnknown* iOuter,
                                       VEKMetaClass* iImplementationMeta, const IID& iIID,
                                       VEKBaseUnknown* (*iCreateItself)());

#endif  // VEKSYSTEM_VEKFILLDICTIONARY_H
