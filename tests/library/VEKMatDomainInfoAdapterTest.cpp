// VEKMatDomainInfoAdapter: the default answers of a domain manager, and the
// forwarding of GetAdditionalClientCatalog to the most-derived
// GetAdditionalCatalog.
#include <gtest/gtest.h>

#include <VEKMatFramework/VEKIMaterialDomainInfo.h>
#include <VEKMatInterfaces/VEKMatDomainInfoAdapter.h>
#include <VEKSystem/VEKBaseUnknown_var.h>

#include "support/VEKRegistryFakes.h"
#include "support/VEKSystemFakes.h"

namespace {

// A manager that overrides only GetAdditionalCatalog, and fails it.
class CatalogOnlyManager : public VEKMatDomainInfoAdapter {
 public:
  // Writes the text before returning the failure, so a caller can check separately that both the
  // string and the HRESULT came from this override.
  HRESULT GetAdditionalCatalog(VEKUnicodeString& ioCatalog) override {
    ioCatalog = "CatalogOnly";
    return E_FAIL;
  }
};

// VEKAdoptRef hands the new object's initial reference to the temporary, which is gone when Make
// returns; the typed pointer alone then keeps the object alive. Tests check it before the first
// call through it.
template <class T>
VEKTypedVar<VEKIMaterialDomainInfo> Make() {
  return VEKTypedVar<VEKIMaterialDomainInfo>(VEKBaseUnknown_var(new T, VEKAdoptRef));
}

TEST(VEKMatDomainInfoAdapter, DefaultsLeaveTheirArgumentsAlone) {
  const VEKTypedVar<VEKIMaterialDomainInfo> manager = Make<VEKMatDomainInfoAdapter>();
  ASSERT_TRUE(manager);
  VEKUnicodeString first("first"), second("second");
  // The same two strings go through all the calls and are compared only at the end, so a write by
  // any one of them would show.
  EXPECT_EQ(manager->GetRootFeatureType(first), S_OK);
  EXPECT_EQ(manager->UseK2SimuRep(), S_OK);
  EXPECT_EQ(manager->GetAdditionalCatalog(first), S_OK);
  EXPECT_EQ(manager->GetAdditionalClientCatalog(first, second), S_OK);
  EXPECT_EQ(first, "first");
  EXPECT_EQ(second, "second");

  // Starts at a value other than 0, so the 0 expected below proves that AllowMultiple wrote its
  // argument even though it returns S_FALSE.
  int allow = 7;
  EXPECT_EQ(manager->AllowMultiple(allow), S_FALSE);
  EXPECT_EQ(allow, 0);
}

TEST(VEKMatDomainInfoAdapter, IntegrationDefaultsWriteNothing) {
  const VEKTypedVar<VEKIMaterialDomainInfo> manager = Make<VEKMatDomainInfoAdapter>();
  ASSERT_TRUE(manager);
  // Both overloads, with six and with five strings, must accept null for every output.
  EXPECT_EQ(
      manager->GetIntegrationInformation(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
      S_FALSE);
  EXPECT_EQ(manager->GetIntegrationInformation(nullptr, nullptr, nullptr, nullptr, nullptr),
            S_FALSE);
  // Six different texts reveal a swap between outputs as well as an overwrite.
  VEKUnicodeString s[6] = {"1", "2", "3", "4", "5", "6"};
  EXPECT_EQ(manager->GetIntegrationInformation(&s[0], &s[1], &s[2], &s[3], &s[4], &s[5]), S_FALSE);
  EXPECT_EQ(manager->GetIntegrationInformation(&s[0], &s[1], &s[2], &s[3], &s[4]), S_FALSE);
  const char* const expected[6] = {"1", "2", "3", "4", "5", "6"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(s[i], expected[i]) << "string " << i + 1;
}

TEST(VEKMatDomainInfoAdapter, ClientCatalogForwardsToTheMostDerivedOverride) {
  const VEKTypedVar<VEKIMaterialDomainInfo> manager = Make<CatalogOnlyManager>();
  ASSERT_TRUE(manager);
  // The catalog goes from "before" to "CatalogOnly" and E_FAIL comes back unchanged, while the
  // companion string keeps its text.
  VEKUnicodeString catalog("before"), companion("companion");
  EXPECT_EQ(manager->GetAdditionalClientCatalog(catalog, companion), E_FAIL);
  EXPECT_EQ(catalog, "CatalogOnly");
  EXPECT_EQ(companion, "companion");
  // The other defaults are untouched by the override.
  EXPECT_EQ(manager->UseK2SimuRep(), S_OK);
}

TEST(VEKMatDomainInfoAdapter, HasNoMetaClassOfItsOwn) {
  const VEKTypedVar<VEKIMaterialDomainInfo> manager = Make<VEKMatDomainInfoAdapter>();
  ASSERT_TRUE(manager);
  // The object answers with the interface's meta-class and name, so IsA cannot tell this adapter
  // from the interface.
  EXPECT_EQ(manager->GetMetaObject(), VEKIMaterialDomainInfo::MetaObject());
  EXPECT_STREQ(manager->IsA(), "VEKIMaterialDomainInfo");
  EXPECT_EQ(VEKFindMetaObject("VEKMatDomainInfoAdapter"), nullptr);
}

}  // namespace
