/*
 * Supplies neutral answers for a material domain: each call returns S_OK or S_FALSE, and string
 * arguments keep whatever the caller put in them.
 */
#include <VEKMatInterfaces/VEKMatDomainInfoAdapter.h>

VEKMatDomainInfoAdapter::VEKMatDomainInfoAdapter() = default;

VEKMatDomainInfoAdapter::~VEKMatDomainInfoAdapter() = default;

HRESULT VEKMatDomainInfoAdapter::GetRootFeatureType(VEKUnicodeString&) { return S_OK; }

HRESULT VEKMatDomainInfoAdapter::UseK2SimuRep() { return S_OK; }

HRESULT VEKMatDomainInfoAdapter::GetAdditionalCatalog(VEKUnicodeString&) { return S_OK; }

HRESULT VEKMatDomainInfoAdapter::GetAdditionalClientCatalog(VEKUnicodeString& ioCatalog,
                                                            VEKUnicodeString&) {
  // The second string is left as it came; the result is that of GetAdditionalCatalog.
  return GetAdditionalCatalog(ioCatalog);
}

// S_FALSE passes a SUCCEEDED test, so oAllow is set to 0 for callers that read it without telling
// the two apart.
HRESULT VEKMatDomainInfoAdapter::AllowMultiple(int& oAllow) {
  oAllow = 0;
  return S_FALSE;
}

// On this answer VEKMDI still adds the extension's row, with type, feature and icons empty.
HRESULT VEKMatDomainInfoAdapter::GetIntegrationInformation(VEKUnicodeString*, VEKUnicodeString*,
                                                           VEKUnicodeString*, VEKUnicodeString*,
                                                           VEKUnicodeString*, VEKUnicodeString*) {
  return S_FALSE;
}

HRESULT VEKMatDomainInfoAdapter::GetIntegrationInformation(VEKUnicodeString*, VEKUnicodeString*,
                                                           VEKUnicodeString*, VEKUnicodeString*,
                                                           VEKUnicodeString*) {
  return S_FALSE;
}
