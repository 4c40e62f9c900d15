// The registry of a process where the "dsc_matref_rep_Sample" and
// "dsc_matref_rep_Zelvo" domain managers exist: their rows follow the
// built-in ones in candidate order.
#include <memory>

#include <gtest/gtest.h>

#include <VEKMatInterfaces/VEKMDI.h>
#include <VEKMatInterfaces/VEKMatTypeNames.h>

#include "support/VEKRegistryFakes.h"
#include "support/VEKSystemFakes.h"

namespace {

VEKFakeIntegration Integration(const char* iType, const char* iCatalog, const char* iKey) {
  VEKFakeIntegration integration;
  integration.type = iType;
  integration.appFeature = "Feature";
  integration.catalog = iCatalog;
  integration.nlsKey = iKey;
  integration.navIcon = "I_Nav";
  integration.navIcon32 = "I_Nav_32x32";
  return integration;
}

class TwoExtensionsEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    // Registered in the reverse of the candidate order, which must not matter.
    zelvo = std::make_unique<VEKScopedFakeDomainManager>(
        "dsc_matref_rep_Zelvo_MaterialDomainManager",
        Integration("Zelvo", "VEKZelvoTest", "ZelvoDomain"));
    sample = std::make_unique<VEKScopedFakeDomainManager>(
        "dsc_matref_rep_Sample_MaterialDomainManager",
        Integration("Sample", "VEKSampleTest", "SampleDomain"));
    // Only the sample key has a text; the Zelvo name stays its key.
    _text = std::make_unique<VEKSystemRegistration::ScopedCatalogText>(
        "VEKSampleTest", "SampleDomain", "Sample domain");
  }
  void TearDown() override {
    _text.reset();
    sample.reset();
    zelvo.reset();
  }

  std::unique_ptr<VEKScopedFakeDomainManager> sample, zelvo;

 private:
  std::unique_ptr<VEKSystemRegistration::ScopedCatalogText> _text;
};

TwoExtensionsEnvironment* const gManagers = static_cast<TwoExtensionsEnvironment*>(
    testing::AddGlobalTestEnvironment(new TwoExtensionsEnvironment));

TEST(VEKMDISampleZelvo, ExtensionRowsFollowInCandidateOrder) {
  const VEKMDI& registry = VEKMDI::GetSingle();
  ASSERT_EQ(registry.Size(), 7);
  struct Expected {
    const char* type;
    const char* disc;
    const char* plmNewLateType;
    unsigned char isCovering;
    const char* nls;
  };
  const Expected rows[] = {
      {"Sample", "dsc_matref_rep_Sample", "PLMNew_dsc_matref_rep_Sample", 0, "Sample domain"},
      {"Zelvo", "dsc_matref_rep_Zelvo", "PLMNew_dsc_matref_rep_Zelvo", 1, "ZelvoDomain"},
  };
  for (int index = 6; index <= 7; ++index) {
    const Expected& row = rows[index - 6];
    SCOPED_TRACE(row.type);
    EXPECT_EQ(registry.Type(index), row.type);
    EXPECT_EQ(registry.Disc(index), row.disc);
    EXPECT_EQ(registry.AppFeature(index), "Feature");
    EXPECT_EQ(registry.PLMNewLateType(index), row.plmNewLateType);
    EXPECT_EQ(registry.NavIcon(index, 0), "I_Nav");
    EXPECT_EQ(registry.NavIcon(index, 1), "I_Nav_32x32");
    EXPECT_EQ(registry.Nls(index), row.nls);
    EXPECT_EQ(registry.IsKTA(index), 1);
    EXPECT_EQ(registry.IsCore(index), 1);
    EXPECT_EQ(registry.IsCovering(index), row.isCovering);
    EXPECT_FALSE(registry.LqeType(index));
  }
  EXPECT_EQ(registry.Disc(6), VEKMatRepSampleDisc);
  EXPECT_EQ(gManagers->sample->IntegrationCalls(), 1);
  EXPECT_EQ(gManagers->zelvo->IntegrationCalls(), 1);
}

TEST(VEKMDISampleZelvo, LookupsAndOrderingReachTheExtensionRows) {
  const VEKMDI& registry = VEKMDI::GetSingle();
  EXPECT_EQ(registry.Type2Index("Sample"), 6);
  EXPECT_EQ(registry.Disc2Index("dsc_matref_rep_Sample"), 6);
  EXPECT_EQ(registry.Disc2Index("dsc_matref_rep_Zelvo"), 7);
  EXPECT_EQ(registry.Disc2Index("dsc_matref_rep_RDM_DAV"), 0);
  EXPECT_EQ(registry.Nls2Index("Sample domain"), 6);
  EXPECT_EQ(registry.Nls2Index("ZelvoDomain"), 7);
  EXPECT_EQ(registry.Nls2Index("SampleDomain"), 0);
  // Extension domains sort after the built-in ones, in registry order.
  const VEKBaseUnknown_var element(new VEKBaseUnknown, VEKAdoptRef);
  EXPECT_EQ(VEKMDI::ElemCompare(element.Get(), "Zelvo", element.Get(), "Sample", 1), 1);
  EXPECT_EQ(VEKMDI::ElemCompare(element.Get(), "XIRAnalysis", element.Get(), "Sample", 1), -1);
  EXPECT_EQ(VEKMDI::ElemCompare(element.Get(), "dsc_matref_rep_Sample", element.Get(),
                                "dsc_matref_rep_Zelvo", 0),
            -1);
}

}  // namespace
