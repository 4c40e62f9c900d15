/// @file
/// The runtime registration API of the object model: what plugins and hosts
/// call to enter their code in the platform (component factories made by
/// VEKInstantiateComponent, implementations of an interface for a late type,
/// message-catalog texts). Every registration has a token-based form and a
/// scoped guard (RAII) that undoes it. Registrations under one name stack:
/// the newest one in force wins, and removing any of them, in any order,
/// leaves the newest remaining one (or nothing) in force.
///
/// Lifetime: a registration belongs to the loaded instance of the module
/// that called the registration function or built the guard. Its factory
/// runs with that module held, and the object it makes keeps the module
/// mapped until it dies (as every object of a class the module defines does,
/// see VEKBaseUnknown.h). When the instance unloads (VEKUnloadPlugin, or the
/// start of its finalisation after dlclose, which the class macros of
/// VEKMetaClass.h report), every registration it still has leaves with it,
/// even one it never removed: lookups answer as if it never existed, and a
/// new instance loaded from the same path never runs the old one's code.
/// From that moment no factory of the module is called ("cannot be made"),
/// also not from the module's own exit-time destructors. A module opened
/// with a raw dlopen that defines no class with those macros is known only
/// by its loader record and load address. Catalog texts belong to their
/// registering module the same way and leave with it (for such a raw-opened
/// module, once a call of one of its factories finds it gone).
/// A registration whose module the platform cannot record (no memory)
/// throws std::bad_alloc like any other registration short of memory: it is
/// never entered as code that never leaves. Taking registrations out (by
/// token or with their module) needs no memory.
/// Removing a registration waits (blocked, not spinning) until no call of its
/// factory is running, and destroys the factory (with what it captured) before
/// it returns; a factory must not remove its own registration: doing so from
/// inside its call on the same thread is reported through the fatal-error
/// handler with the registration's name (the report ends the process whatever
/// the handler does).
///
/// Threading: every function here may be called from several threads at once.
/// After fork() the child does not wait for calls or table reads that other
/// threads of the parent were inside: it may remove registrations (as the
/// exit-time destructors that exit() runs do), register, look up, make
/// components and read catalogs, but must not use an object or registered
/// code that another thread was using at the fork. Beyond that, POSIX allows
/// only async-signal-safe calls in the child of a threaded process.
#ifndef VEKSYSTEM_VEKSYSTEMREGISTRATION_H
#define VEKSYSTEM_VEKSYSTEMREGISTRATION_H

#include <cstdint>
#include <functional>

#include <VEKSystem/VEKBaseUnknown.h>

/// The runtime registration API of the object model.
namespace VEKSystemRegistration {

/// Makes a new object with one reference for the caller, or null.
using ObjectFactory = std::function<VEKBaseUnknown*()>;
/// Names one registration so that it can be removed; never 0.
using Token = std::uint64_t;

// --- Component factories, made by VEKInstantiateComponent -------------------
/// Enters iFactory as the maker of the component iName (null gives the empty
/// name), in force until a newer one arrives or it is removed.
VEKSYSTEM_EXPORT Token RegisterComponentFactory(const char* iName, ObjectFactory iFactory);
/// Removes one registration, once no call of its factory is running; an
/// unknown or already removed token is ignored.
VEKSYSTEM_EXPORT void UnregisterComponentFactory(Token iToken);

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

// --- Implementations of an interface for a late type ------------------------
/// Enters iFactory as the implementation of iIID for objects of iLateType.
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

// --- Message-catalog texts ---------------------------------------------------
/// Enters iText as the text of iKey in the catalog iCatalog; it takes
/// precedence over the catalog's files (null arguments give empty texts).
VEKSYSTEM_EXPORT Token RegisterCatalogText(const char* iCatalog, const char* iKey,
                                           const char* iText);
/// Removes one registered text; an unknown or already removed token is
/// ignored.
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

}  // namespace VEKSystemRegistration

#endif  // VEKSYSTEM_VEKSYSTEMREGISTRATION_H
