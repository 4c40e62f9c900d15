/*
 * Implements the fake alias component, whose destructor bumps an optional shared counter, and the
 * helpers through which tests observe reference counts, alias texts and fatal errors.
 */
#include "support/VEKSystemFakes.h"

VEK_IMPLEMENT_CLASS(VEKFakeAlias, VEKIAlias, VEKClassKindImplementation, VEK_NULL_LATE_TYPE,
                    "VEKSystemTests")

VEKFakeAlias::VEKFakeAlias(const char* iAlias, std::atomic<int>* ioDestroyed)
    : _alias(iAlias), _destroyed(ioDestroyed) {}

VEKFakeAlias::~VEKFakeAlias() {
  if (_destroyed != nullptr) _destroyed->fetch_add(1);
}

VEKUnicodeString VEKFakeAlias::GetAliasText() const { return _alias; }

void VEKThrowFatalReport(const char* iAssertion, const char*, int) {
  throw VEKFatalReport{iAssertion != nullptr ? iAssertion : ""};
}

ULONG VEKRefCountOf(VEKBaseUnknown* iObject) {
  // Release returns the count that remains, so the pair leaves the object as it was; iObject must
  // not be null.
  iObject->AddRef();
  return iObject->Release();
}

std::string VEKAliasOf(VEKBaseUnknown* iObject) {
  const VEKIAlias_var alias(iObject);
  return alias ? alias->GetAliasText().Text() : std::string("<no alias>");
}
