/*
 * Supplies scripted domain managers, knowledge types and domains to registry tests. A scoped
 * registration owns a script and a factory; each manager the factory makes shares that script, so
 * calls on short-lived managers add up in one place the test can read. Knowledge types and domains
 * are made directly instead, and keep their own record of the questions put to them.
 */
#include "support/VEKRegistryFakes.h"

#include <algorithm>
#include <utility>

namespace {

void WriteIfGiven(VEKUnicodeString* oTarget, const char* iText) {
  // Either side may be missing: the caller may not want this text, or the script may leave it out,
  // and then the target keeps its former value.
  if (oTarget != nullptr && iText != nullptr) *oTarget = iText;
}

std::shared_ptr<VEKFakeManagerScript> MakeScript(const VEKFakeIntegration& iIntegration) {
  auto script = std::make_shared<VEKFakeManagerScript>();
  script->integration = iIntegration;
  return script;
}

}  // namespace

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// the string type and not move into the unnamed one above.
void PrintTo(const VEKUnicodeString& iText, std::ostream* oOut) {
  *oOut << '"' << iText.Text() << '"';
}

void PrintTo(const VEKString& iText, std::ostream* oOut) { *oOut << '"' << iText.Text() << '"'; }

VEKFakeDomainManager::VEKFakeDomainManager(std::shared_ptr<VEKFakeManagerScript> iScript)
    : _script(std::move(iScript)) {
  // Counted at construction and never taken back, so the total includes managers already released.
  _script->made.fetch_add(1);
}

HRESULT VEKFakeDomainManager::GetRootFeatureType(VEKUnicodeString&) { return E_NOTIMPL; }

HRESULT VEKFakeDomainManager::UseK2SimuRep() { return E_NOTIMPL; }

HRESULT VEKFakeDomainManager::GetAdditionalCatalog(VEKUnicodeString&) { return E_NOTIMPL; }

HRESULT VEKFakeDomainManager::GetAdditionalClientCatalog(VEKUnicodeString&, VEKUnicodeString&) {
  return E_NOTIMPL;
}

HRESULT VEKFakeDomainManager::AllowMultiple(int&) { return E_NOTIMPL; }

HRESULT VEKFakeDomainManager::GetIntegrationInformation(
    VEKUnicodeString* oType, VEKUnicodeString* oAppFeature, VEKUnicodeString* oCatalog,
    VEKUnicodeString* oNlsKey, VEKUnicodeString* oNavIcon, VEKUnicodeString* oNavIcon32) {
  _script->integrationCalls.fetch_add(1);
  const VEKFakeIntegration& answer = _script->integration;
  WriteIfGiven(oType, answer.type);
  WriteIfGiven(oAppFeature, answer.appFeature);
  WriteIfGiven(oCatalog, answer.catalog);
  WriteIfGiven(oNlsKey, answer.nlsKey);
  WriteIfGiven(oNavIcon, answer.navIcon);
  WriteIfGiven(oNavIcon32, answer.navIcon32);
  // The texts are written before this and regardless of it, so a scripted failure can still come
  // with filled-in strings.
  return answer.result;
}

HRESULT VEKFakeDomainManager::GetIntegrationInformation(VEKUnicodeString*, VEKUnicodeString*,
                                                        VEKUnicodeString*, VEKUnicodeString*,
                                                        VEKUnicodeString*) {
  return E_NOTIMPL;
}

// The script must be initialised before the registration, whose factory captures it; the member
// order in the class ensures this, and also ends the registration first on destruction. The
// factory holds its own shared pointer and passes it on, so a manager that outlives this object
// still has a valid script. The texts in iIntegration are kept as pointers, so they must live as
// long as the managers.
VEKScopedFakeDomainManager::VEKScopedFakeDomainManager(const char* iLateType,
                                                       VEKFakeIntegration iIntegration)
    : _script(MakeScript(iIntegration)),
      _registration(iLateType, IID_VEKIMaterialDomainInfo, [script = _script]() -> VEKBaseUnknown* {
        return new VEKFakeDomainManager(script);
      }) {}

VEKFakeKnowledgeType::VEKFakeKnowledgeType(const char* iName, Matcher iMatcher)
    : _name(iName), _matcher(std::move(iMatcher)) {}

VEKUnicodeString VEKFakeKnowledgeType::GetName() const { return _name; }

VEKIType_var VEKFakeKnowledgeType::GetSupertype() const { return VEKIType_var(); }

unsigned char VEKFakeKnowledgeType::MatchesType(const VEKIType_var& iType) const {
  _matchCalls.fetch_add(1);
  // Calling an empty std::function would throw, so the matcher is tested first and a missing one
  // answers 0.
  return _matcher && _matcher(iType) ? 1 : 0;
}

VEKTypedVar<VEKFakeKnowledgeType> VEKMakeFakeKnowledgeType(const char* iName,
                                                           VEKFakeKnowledgeType::Matcher iMatcher) {
  return {new VEKFakeKnowledgeType(iName, std::move(iMatcher)), VEKAdoptRef};
}

VEKFakeDomain::VEKFakeDomain(std::vector<const VEKIType*> iAccepted)
    : _accepted(std::move(iAccepted)) {}

HRESULT VEKFakeDomain::GetDomainName(VEKUnicodeString&) const { return E_NOTIMPL; }

HRESULT VEKFakeDomain::GetDiscipline(VEKUnicodeString&) const { return E_NOTIMPL; }

HRESULT VEKFakeDomain::GetOwnerFeature(VEKISpecObject*& oFeature) const {
  // Cleared even though the call fails, so the caller is not left with a stale pointer to release.
  oFeature = nullptr;
  return E_NOTIMPL;
}

unsigned char VEKFakeDomain::IsOfType(const VEKIType_var& iType) const {
  // Recorded before the answer is worked out, so refused and repeated questions appear too: asking
  // A, B, A leaves three entries.
  _asked.push_back(iType.Get());
  // Only addresses are compared: with A accepted, a handle on A gives 1, while a different object
  // of the same name gives 0.
  return std::find(_accepted.begin(), _accepted.end(), iType.Get()) != _accepted.end() ? 1 : 0;
}

VEKTypedVar<VEKFakeDomain> VEKMakeFakeDomain(std::vector<const VEKIType*> iAccepted) {
  return {new VEKFakeDomain(std::move(iAccepted)), VEKAdoptRef};
}
