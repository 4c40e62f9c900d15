/*
 * Answers both applicative-spec calls of VEKIMaterialDomainRelay with E_NOTIMPL, as defaults for a
 * domain that has no such spec.
 */
#include <VEKMatInterfaces/VEKIMaterialDomainRelayAdaptor.h>

VEKIMaterialDomainRelayAdaptor::VEKIMaterialDomainRelayAdaptor() = default;

VEKIMaterialDomainRelayAdaptor::VEKIMaterialDomainRelayAdaptor(
    const VEKIMaterialDomainRelayAdaptor& iOther)
    : VEKIMaterialDomainRelay(iOther) {}

VEKIMaterialDomainRelayAdaptor& VEKIMaterialDomainRelayAdaptor::operator=(
    const VEKIMaterialDomainRelayAdaptor& iOther) {
  VEKIMaterialDomainRelay::operator=(iOther);
  return *this;
}

VEKIMaterialDomainRelayAdaptor::~VEKIMaterialDomainRelayAdaptor() = default;

HRESULT VEKIMaterialDomainRelayAdaptor::AddApplicativeSpec(VEKUnicodeString&) { return E_NOTIMPL; }

HRESULT VEKIMaterialDomainRelayAdaptor::GetApplicativeSpec(VEKUnicodeString&,
                                                           VEKISpecObject*& oSpec) {
  // Cleared before failing, so a caller that looks at the pointer instead of the result finds null
  // and not its old value.
  oSpec = nullptr;
  return E_NOTIMPL;
}
