// Test doubles of what the domain registry meets: domain managers found in
// the interface dictionary, knowledge types and domain objects. Each answers
// a default unless the test scripts otherwise, and counts its calls.
//
// Threading: the counters are atomic and the scripts are fixed before the
// doubles are used, so the doubles may be called from several threads.
#ifndef TESTS_SUPPORT_VEKREGISTRYFAKES_H
#define TESTS_SUPPORT_VEKREGISTRYFAKES_H

#include <atomic>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

#include <VEKMatFramework/VEKIMaterialDomain.h>
#include <VEKMatFramework/VEKIMaterialDomainInfo.h>
#include <VEKMatFramework/VEKIType.h>
#include <VEKSystem/VEKString.h>
#include <VEKSystem/VEKSystemRegistration.h>
#include <VEKSystem/VEKUnicodeString.h>

// GoogleTest prints the platform's strings as their text in failure messages.
void PrintTo(const VEKUnicodeString& iText, std::ostream* oOut);
void PrintTo(const VEKString& iText, std::ostream* oOut);

// What a fake domain manager's six-string GetIntegrationInformation writes
// (a null text writes nothing) and answers.
struct VEKFakeIntegration {
  HRESULT result = S_OK;
  const char* type = nullptr;
  const char* appFeature = nullptr;
  const char* catalog = nullptr;
  const char* nlsKey = nullptr;
  const char* navIcon = nullptr;
  const char* navIcon32 = nullptr;
};

// Shared by every manager one registration makes.
struct VEKFakeManagerScript {
  VEKFakeIntegration integration;
  std::atomic<int> made{0};
  std::atomic<int> integrationCalls{0};
};

// A domain manager implemented straight on the interface, so that registry
// tests do not depend on the adapter. Every operation but the six-string
// GetIntegrationInformation answers E_NOTIMPL and writes nothing.
class VEKFakeDomainManager : public VEKIMaterialDomainInfo {
 public:
  explicit VEKFakeDomainManager(std::shared_ptr<VEKFakeManagerScript> iScript);

  HRESULT GetRootFeatureType(VEKUnicodeString& oType) override;
  HRESULT UseK2SimuRep() override;
  HRESULT GetAdditionalCatalog(VEKUnicodeString& oCatalog) override;
  HRESULT GetAdditionalClientCatalog(VEKUnicodeString& oCatalog,
                                     VEKUnicodeString& oCompanion) override;
  HRESULT AllowMultiple(int& oAllow) override;
  HRESULT GetIntegrationInformation(VEKUnicodeString* oType, VEKUnicodeString* oAppFeature,
                                    VEKUnicodeString* oCatalog, VEKUnicodeString* oNlsKey,
                                    VEKUnicodeString* oNavIcon,
                                    VEKUnicodeString* oNavIcon32) override;
  HRESULT GetIntegrationInformation(VEKUnicodeString* oType, VEKUnicodeString* oAppFeature,
                                    VEKUnicodeString* oCatalog, VEKUnicodeString* oNlsKey,
                                    VEKUnicodeString* oNavIcon) override;

 private:
  const std::shared_ptr<VEKFakeManagerScript> _script;
};

// Registers fake managers as the implementation of VEKIMaterialDomainInfo for
// iLateType while it lives; each query of an object of that late type makes
// a new one.
class VEKScopedFakeDomainManager {
 public:
  explicit VEKScopedFakeDomainManager(const char* iLateType,
                                      VEKFakeIntegration iIntegration = VEKFakeIntegration());

  // Managers made so far, and calls of the six-string GetIntegrationInformation.
  int Made() const { return _script->made.load(); }
  int IntegrationCalls() const { return _script->integrationCalls.load(); }

 private:
  const std::shared_ptr<VEKFakeManagerScript> _script;
  const VEKSystemRegistration::ScopedImplementation _registration;
};

// A knowledge type whose MatchesType answers what the test's predicate
// decides (false without one) and counts its calls.
class VEKFakeKnowledgeType : public VEKIType {
 public:
  using Matcher = std::function<bool(const VEKIType_var& iType)>;
  explicit VEKFakeKnowledgeType(const char* iName, Matcher iMatcher = Matcher());

  VEKUnicodeString GetName() const override;
  VEKIType_var GetSupertype() const override;
  unsigned char MatchesType(const VEKIType_var& iType) const override;

  int MatchCalls() const { return _matchCalls.load(); }

 private:
  const VEKUnicodeString _name;
  const Matcher _matcher;
  mutable std::atomic<int> _matchCalls{0};
};

// A new VEKFakeKnowledgeType held by the handle alone.
VEKTypedVar<VEKFakeKnowledgeType> VEKMakeFakeKnowledgeType(
    const char* iName, VEKFakeKnowledgeType::Matcher iMatcher = {});

// A domain object whose IsOfType accepts the types it was given (compared as
// objects; a null entry accepts the null handle) and records what it was
// asked, in order. It holds no reference on those types.
class VEKFakeDomain : public VEKIMaterialDomain {
 public:
  explicit VEKFakeDomain(std::vector<const VEKIType*> iAccepted = {});

  HRESULT GetDomainName(VEKUnicodeString& oName) const override;
  HRESULT GetDiscipline(VEKUnicodeString& oDiscipline) const override;
  HRESULT GetOwnerFeature(VEKISpecObject*& oFeature) const override;
  unsigned char IsOfType(const VEKIType_var& iType) const override;

  // The types IsOfType was asked about, in order; not for concurrent use.
  const std::vector<const VEKIType*>& Asked() const { return _asked; }

 private:
  const std::vector<const VEKIType*> _accepted;
  mutable std::vector<const VEKIType*> _asked;
};

// A new VEKFakeDomain held by the handle alone.
VEKTypedVar<VEKFakeDomain> VEKMakeFakeDomain(std::vector<const VEKIType*> iAccepted = {});

#endif  // TESTS_SUPPORT_VEKREGISTRYFAKES_H
