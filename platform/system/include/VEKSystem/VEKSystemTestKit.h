/// @file
/// The registration API of the object model: what tests, tools and users call
/// to set the platform up around code under test. Every registration has a
/// token-based form and a scoped guard (RAII) that undoes it. Registrations
/// under one name stack: the newest one in force wins, and removing any of
/// them, in any order, leaves the newest remaining one (or nothing) in force.
///
/// Lifetime: a factory registered from a plugin (the module that called the
/// registration function or built the guard) runs with that module held open,
/// and the object it makes keeps the module open until its last Release.
/// Removing a registration waits until no call of its factory is running, and
/// destroys the factory (with what it captured) before it returns; a factory
/// must not remove its own registration.
///
/// Threading: every function here may be called from several threads at once.
#ifndef VEKSYSTEM_VEKSYSTEMTESTKIT_H
#define VEKSYSTEM_VEKSYSTEMTESTKIT_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include <VEKSystem/VEKBaseUnknown.h>
#include <VEKSystem/VEKFatalError.h>

namespace VEKSystemTestKit {

/// Makes a new object with one reference for the caller, or null.
using ObjectFactory = std::function<VEKBaseUnknown*()>;
/// Names one registration so that it can be removed.
using Token = std::uint64_t;

/// --- Component factories, made by VEKInstantiateComponent -------------------
/// Registers iFactory as the maker of the component iName.
VEKSYSTEM_EXPORT Token RegisterComponentFactory(const char* iName, ObjectFactory iFactory);
/// Removes one registration, once no call of its factory is running; an
/// unknown or already removed token is ignored.
VEKSYSTEM_EXPORT void UnregisterComponentFactory(Token iToken);
/// How many times the factory registered under iName was asked to make one.
VEKSYSTEM_EXPORT std::size_t ComponentRequestCount(const char* iName);

/// RegisterComponentFactory for the guard's lifetime.
class VEKSYSTEM_EXPORT ScopedComponentFactory {
 public:
  /// Registers; the destructor removes the registration.
  ScopedComponentFactory(const char* iName, ObjectFactory iFactory);
  ~ScopedComponentFactory();
  ScopedComponentFactory(const ScopedComponentFactory&) = delete;
  ScopedComponentFactory& operator=(const ScopedComponentFactory&) = delete;

 private:
  Token _token;
};

/// --- Implementations of an interface for a late type ------------------------
/// The factory's object becomes an extension of the queried object (SetImpl),
/// like an object made through the dictionary, and is asked for iIID; the
/// query's interface is what a query on an object of iLateType gives. The
/// factory should make a new object per call: the extension holds a reference
/// on its owner.
VEKSYSTEM_EXPORT Token RegisterImplementation(const char* iLateType, const IID& iIID,
                                              ObjectFactory iFactory);
/// Removes one registration, once no call of its factory is running; an
/// unknown or already removed token is ignored.
VEKSYSTEM_EXPORT void UnregisterImplementation(Token iToken);

/// RegisterImplementation for the guard's lifetime.
class VEKSYSTEM_EXPORT ScopedImplementation {
 public:
  /// Registers; the destructor removes the registration.
  ScopedImplementation(const char* iLateType, const IID& iIID, ObjectFactory iFactory);
  ~ScopedImplementation();
  ScopedImplementation(const ScopedImplementation&) = delete;
  ScopedImplementation& operator=(const ScopedImplementation&) = delete;

 private:
  Token _token;
};

/// --- Message-catalog texts ---------------------------------------------------
/// Gives iKey of catalog iCatalog the text iText, ahead of the catalog files.
VEKSYSTEM_EXPORT Token RegisterCatalogText(const char* iCatalog, const char* iKey,
                                           const char* iText);
/// Removes one registration; an unknown or already removed token is ignored.
VEKSYSTEM_EXPORT void UnregisterCatalogText(Token iToken);

/// RegisterCatalogText for the guard's lifetime.
class VEKSYSTEM_EXPORT ScopedCatalogText {
 public:
  /// Registers; the destructor removes the registration.
  ScopedCatalogText(const char* iCatalog, const char* iKey, const char* iText);
  ~ScopedCatalogText();
  ScopedCatalogText(const ScopedCatalogText&) = delete;
  ScopedCatalogText& operator=(const ScopedCatalogText&) = delete;

 private:
  Token _token;
};

/// --- Live base objects ---------------------------------------------------------
/// Base objects constructed and not yet destroyed, in all.
VEKSYSTEM_EXPORT std::size_t LiveObjectCount();
/// Those whose IsA() is iClassName. Walks every live object asking each its
/// class name, so call it only while no other thread creates or destroys
/// objects (an object under construction answers its base's name).
VEKSYSTEM_EXPORT std::size_t LiveObjectCount(const char* iClassName);

/// --- Allocation failure --------------------------------------------------------
/// Makes the iNth next base-object allocation fail (1: the very next); 0
/// cancels a pending failure. Only one failure is pending at a time.
VEKSYSTEM_EXPORT void FailNthAllocation(unsigned iNth);

/// --- Fatal errors -----------------------------------------------------------------
/// Same as VEKSetFatalErrorHandler; the guard restores the previous handler.
VEKSYSTEM_EXPORT VEKFatalErrorHandler SetFatalErrorHandler(VEKFatalErrorHandler iHandler);

/// SetFatalErrorHandler for the guard's lifetime.
class VEKSYSTEM_EXPORT ScopedFatalErrorHandler {
 public:
  /// Installs iHandler; the destructor puts the previous handler back.
  explicit ScopedFatalErrorHandler(VEKFatalErrorHandler iHandler);
  ~ScopedFatalErrorHandler();
  ScopedFatalErrorHandler(const ScopedFatalErrorHandler&) = delete;
  ScopedFatalErrorHandler& operator=(const ScopedFatalErrorHandler&) = delete;

 private:
  VEKFatalErrorHandler _previous;
};

}  // namespace VEKSystemTestKit

#endif  // VEKSYSTEM_VEKSYSTEMTESTKIT_H
