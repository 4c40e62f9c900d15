// Test doubles and small helpers of the object model shared by the suites: a
// component that implements VEKIAlias and reports its own destruction, and
// helpers that read reference counts and aliases through the public API.
//
// Threading: a VEKFakeAlias is as thread-safe as any base object; its alias
// text never changes, so GetAliasText may be called from several threads.
#ifndef TESTS_SUPPORT_VEKSYSTEMFAKES_H
#define TESTS_SUPPORT_VEKSYSTEMFAKES_H

#include <atomic>
#include <string>

#include <VEKSystem/VEKBaseUnknown_var.h>
#include <VEKSystem/VEKIAlias.h>
#include <VEKSystem/VEKMetaClass.h>
#include <VEKSystem/VEKUnicodeString.h>

// A component whose VEKIAlias answers a fixed text. It is born with one
// reference for its maker. Given a counter, its destructor increments it, so
// that a test sees it destroyed exactly once.
class VEKFakeAlias : public VEKIAlias {
  VEK_DECLARE_CLASS_OPERATIONS(VEKFakeAlias)
 public:
  explicit VEKFakeAlias(const char* iAlias = "fake alias", std::atomic<int>* ioDestroyed = nullptr);
  ~VEKFakeAlias() override;

  VEKUnicodeString GetAliasText() const override;

 private:
  VEKUnicodeString _alias;
  std::atomic<int>* _destroyed;
};

// What VEKThrowFatalReport throws: the report a fatal-error handler received.
struct VEKFatalReport {
  std::string assertion;
};

// A fatal-error handler that throws VEKFatalReport, for tests that expect a
// fatal error (install it with VEKSystemTestKit::ScopedFatalErrorHandler).
void VEKThrowFatalReport(const char* iAssertion, const char* iFile, int iLine);

// The reference count of iObject, read through an AddRef/Release pair.
ULONG VEKRefCountOf(VEKBaseUnknown* iObject);

// The alias text iObject answers through VEKIAlias, or "<no alias>" when it
// is null or lacks the interface. Takes and drops its own reference.
std::string VEKAliasOf(VEKBaseUnknown* iObject);

#endif  // TESTS_SUPPORT_VEKSYSTEMFAKES_H
