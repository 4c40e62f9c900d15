// The registry of a process where the extension managers do not say what
// they integrate: "dsc_matref_rep_Sample" fails after writing only its type
// name, "dsc_matref_rep_RDM_DAV" keeps the default answer S_FALSE and writes
// nothing. Both still add their rows.
#include <memory>

#include <gtest/gtest.h>

#include <VEKMatInterfaces/VEKMDI.h>

#include "support/VEKRegistryFakes.h"

namespace {

class SilentManagersEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    VEKFakeIntegration failing;
    failing.result = E_FAIL;
    failing.type = "Partial";
    sample = std::make_unique<VEKScopedFakeDomainManager>(
        "dsc_matref_rep_Sample_MaterialDomainManager", failing);
    VEKFakeIntegration silent;
    silent.result = S_FALSE;
    rdmDav = std::make_unique<VEKScopedFakeDomainManager>(
        "dsc_matref_rep_RDM_DAV_MaterialDomainManager", silent);
  }
  void TearDown() override {
    rdmDav.reset();
    sample.reset();
  }

  std::unique_ptr<VEKScopedFakeDomainManager> sample, rdmDav;
};

SilentManagersEnvironment* const gManagers = static_cast<SilentManagersEnvironment*>(
    testing::AddGlobalTestEnvironment(new SilentManagersEnvironment));

TEST(VEKMDISilentManager, RowsAreAddedWithWhatTheManagersWrote) {
  const VEKMDI& registry = VEKMDI::GetSingle();
  ASSERT_EQ(registry.Size(), 7);
  EXPECT_EQ(gManagers->sample->IntegrationCalls(), 1);
  EXPECT_EQ(gManagers->rdmDav->IntegrationCalls(), 1);

  EXPECT_EQ(registry.Type(6), "Partial");
  EXPECT_TRUE(registry.Type(7).IsEmpty());
  EXPECT_EQ(registry.Disc(6), "dsc_matref_rep_Sample");
  EXPECT_EQ(registry.Disc(7), "dsc_matref_rep_RDM_DAV");
  EXPECT_EQ(registry.PLMNewLateType(7), "PLMNew_dsc_matref_rep_RDM_DAV");
  for (int index = 6; index <= 7; ++index) {
    SCOPED_TRACE(index);
    EXPECT_TRUE(registry.AppFeature(index).IsEmpty());
    EXPECT_TRUE(registry.NavIcon(index, 0).IsEmpty());
    EXPECT_TRUE(registry.NavIcon(index, 1).IsEmpty());
    // No catalog and no key: the display name is the empty key itself.
    EXPECT_TRUE(registry.Nls(index).IsEmpty());
    EXPECT_EQ(registry.IsKTA(index), 1);
    EXPECT_EQ(registry.IsCore(index), 1);
    EXPECT_EQ(registry.IsCovering(index), 0);
  }
}

TEST(VEKMDISilentManager, EmptyNamesFindTheSilentRows) {
  const VEKMDI& registry = VEKMDI::GetSingle();
  EXPECT_EQ(registry.Type2Index(""), 7);
  EXPECT_EQ(registry.Nls2Index(""), 6);
  EXPECT_EQ(registry.Type2Index("Partial"), 6);
}

}  // namespace
