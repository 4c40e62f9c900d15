/// @file
/// The test kit of the object model (library VEKSystemTestKit, target
/// VEK::SystemTestKit): what tests ask of the platform beyond the runtime API.
/// Live base objects per class, live subscriptions, failing the N-th base-object allocation,
/// component request counts and a replaceable fatal-error handler. The kit
/// plugs into the platform when its library is loaded; a program that does not
/// link it pays nothing for it. Registering code goes through
/// VEKSystemRegistration.h, in the platform itself.
///
/// Counts cover what happened while the kit's library was loaded: link it into
/// the test program rather than loading it later.
///
/// Threading: every function here may be called from several threads at once,
/// except where a function says otherwise.
#ifndef VEKSYSTEM_VEKSYSTEMTESTKIT_H
#define VEKSYSTEM_VEKSYSTEMTESTKIT_H

#include <cstddef>

#include <VEKSystem/VEKFatalError.h>
#include <VEKSystem/VEKSystemTestKitExport.h>

/// The test kit of the object model.
namespace VEKSystemTestKit {

// --- Live base objects ---------------------------------------------------------
/// Base objects constructed and not yet destroyed, in all (VEKLiveObjectCount).
VEKSYSTEMTESTKIT_EXPORT std::size_t LiveObjectCount();
/// Those whose IsA() is iClassName (0 for null). Walks every live object
/// asking each its class name, so call it only while no other thread creates
/// or destroys objects (an object under construction answers its base's name).
VEKSYSTEMTESTKIT_EXPORT std::size_t LiveObjectCount(const char* iClassName);

// --- Live subscriptions --------------------------------------------------------
/// Subscriptions in force in the whole process (VEKLiveSubscriptionCount,
/// VEKSubscription.h): a test that ends with more than it began with leaked
/// one.
VEKSYSTEMTESTKIT_EXPORT std::size_t LiveSubscriptionCount();

// --- Allocation failure --------------------------------------------------------
/// Makes the iNth next base-object allocation fail (1: the very next); 0
/// cancels a pending failure. Only one failure is pending at a time.
VEKSYSTEMTESTKIT_EXPORT void FailNthAllocation(unsigned iNth);

// --- Component requests ----------------------------------------------------------
/// How many times VEKInstantiateComponent was asked for iName (0 for null).
VEKSYSTEMTESTKIT_EXPORT std::size_t ComponentRequestCount(const char* iName);

// --- Fatal errors -----------------------------------------------------------------
/// Same as VEKSetFatalErrorHandler: installs iHandler and gives the previous one.
VEKSYSTEMTESTKIT_EXPORT VEKFatalErrorHandler SetFatalErrorHandler(VEKFatalErrorHandler iHandler);

/// SetFatalErrorHandler for the guard's lifetime.
class VEKSYSTEMTESTKIT_EXPORT ScopedFatalErrorHandler {
 public:
  /// Installs iHandler; the destructor restores the previous handler.
  explicit ScopedFatalErrorHandler(VEKFatalErrorHandler iHandler);
  ~ScopedFatalErrorHandler();
  ScopedFatalErrorHandler(const ScopedFatalErrorHandler&) = delete;
  ScopedFatalErrorHandler& operator=(const ScopedFatalErrorHandler&) = delete;

 private:
  VEKFatalErrorHandler _previous;
};

}  // namespace VEKSystemTestKit

#endif  // VEKSYSTEM_VEKSYSTEMTESTKIT_H
