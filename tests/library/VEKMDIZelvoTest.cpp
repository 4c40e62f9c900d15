// The registry of a process where only the "dsc_matref_rep_Zelvo" domain
// manager exists and the knowledge dictionary knows all six disciplines.
#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <VEKMatFramework/VEKIMaterialDomainInfo.h>
#include <VEKMatFramework/VEKMatFrameworkRegistration.h>
#include <VEKMatInterfaces/VEKMDI.h>

#include "support/VEKMatFrameworkFakes.h"
#include "support/VEKRegistryFakes.h"

namespace {

const char* const kDisciplines[] = {
    "dsc_matref_rep_Rendering", "dsc_matref_rep_Drafting",   "dsc_matref_rep_Analysis",
    "dsc_matref_rep_Composite", "dsc_matref_rep_XirOptions", "dsc_matref_rep_Zelvo",
};

VEKFakeIntegration ZelvoIntegration() {
  VEKFakeIntegration integration;
  integration.type = "Zelvo";
  integration.appFeature = "ZelvoFeature";
  integration.catalog = "VEKZelvoTest";
  integration.nlsKey = "ZelvoDomain";
  integration.navIcon = "I_Zelvo";
  integration.navIcon32 = "I_Zelvo_32x32";
  return integration;
}

class ZelvoEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    manager = std::make_unique<VEKScopedFakeDomainManager>(
        "dsc_matref_rep_Zelvo_MaterialDomainManager", ZelvoIntegration());
    _text = std::make_unique<VEKSystemRegistration::ScopedCatalogText>(
        "VEKZelvoTest", "ZelvoDomain", "Zelvo coverings");
    for (const char* disc : kDisciplines) {
      types.push_back(VEKMakeKnowledgeType(disc));
      _registrations.push_back(std::make_unique<VEKMatFrameworkRegistration::ScopedKnowledgeType>(
          disc, types.back().Get()));
    }
  }
  void TearDown() override {
    _registrations.clear();
    types.clear();
    _text.reset();
    manager.reset();
  }

  std::unique_ptr<VEKScopedFakeDomainManager> manager;
  // The type of each discipline, in row order.
  std::vector<VEKIType_var> types;

 private:
  std::unique_ptr<VEKSystemRegistration::ScopedCatalogText> _text;
  std::vector<std::unique_ptr<VEKMatFrameworkRegistration::ScopedKnowledgeType>> _registrations;
};

ZelvoEnvironment* const gZelvo =
    static_cast<ZelvoEnvironment*>(testing::AddGlobalTestEnvironment(new ZelvoEnvironment));

TEST(VEKMDIZelvo, ConcurrentFirstCallersShareOneBuild) {
  std::vector<const VEKMDI*> seen(8, nullptr);
  std::vector<std::thread> callers;
  for (std::size_t i = 0; i < seen.size(); ++i)
    callers.emplace_back([&seen, i] { seen[i] = &VEKMDI::GetSingle(); });
  for (std::thread& caller : callers) caller.join();
  for (const VEKMDI* registry : seen) {
    EXPECT_EQ(registry, &VEKMDI::GetSingle());
    EXPECT_EQ(registry->Size(), 6);
  }
  EXPECT_EQ(gZelvo->manager->IntegrationCalls(), 1);
}

TEST(VEKMDIZelvo, TheExtensionIsTheSixthRow) {
  const VEKMDI& registry = VEKMDI::GetSingle();
  ASSERT_EQ(registry.Size(), 6);
  EXPECT_EQ(registry.Type(5), "XIRAnalysis");
  EXPECT_EQ(registry.Type(6), "Zelvo");
  EXPECT_EQ(registry.Disc(6), "dsc_matref_rep_Zelvo");
  EXPECT_EQ(registry.AppFeature(6), "ZelvoFeature");
  EXPECT_EQ(registry.PLMNewLateType(6), "PLMNew_dsc_matref_rep_Zelvo");
  EXPECT_EQ(registry.NavIcon(6, 0), "I_Zelvo");
  EXPECT_EQ(registry.NavIcon(6, 1), "I_Zelvo_32x32");
  EXPECT_EQ(registry.Nls(6), "Zelvo coverings");
  EXPECT_EQ(registry.IsKTA(6), 1);
  EXPECT_EQ(registry.IsCore(6), 1);
  EXPECT_EQ(registry.IsCovering(6), 1);
  EXPECT_EQ(registry.Disc2Index("dsc_matref_rep_Zelvo"), 6);
  EXPECT_EQ(registry.Disc2Index("dsc_matref_rep_Sample"), 0);
  EXPECT_EQ(registry.Nls2Index("Zelvo coverings"), 6);
  EXPECT_EQ(registry.IsKTA(7), 0);
  // The build made one manager and asked it once.
  EXPECT_EQ(gZelvo->manager->Made(), 1);
  EXPECT_EQ(gZelvo->manager->IntegrationCalls(), 1);
}

TEST(VEKMDIZelvo, EveryRowHoldsItsDisciplinesType) {
  const VEKMDI& registry = VEKMDI::GetSingle();
  ASSERT_EQ(registry.Size(), 6);
  for (int index = 1; index <= 6; ++index) {
    SCOPED_TRACE(index);
    const VEKIType_var& type = gZelvo->types[static_cast<std::size_t>(index) - 1];
    EXPECT_EQ(registry.LqeType(index).Get(), type.Get());
    EXPECT_EQ(registry.KweType2Index(type), index);
  }
}

TEST(VEKMDIZelvo, NullTypeFindsNoRowWhenEveryRowIsTyped) {
  // No row has a null type: a null handle has nothing to match and is
  // answered 0 instead of being asked MatchesType.
  EXPECT_EQ(VEKMDI::GetSingle().KweType2Index(VEKIType_var()), 0);
}

TEST(VEKMDIZelvo, DomainInfoGivesTheExtensionsManager) {
  const VEKMDI& registry = VEKMDI::GetSingle();
  const int madeBefore = gZelvo->manager->Made();
  VEKIMaterialDomainInfo* found = registry.DomainInfo(6);
  ASSERT_NE(found, nullptr);
  found->Release();
  EXPECT_EQ(gZelvo->manager->Made(), madeBefore + 1);
}

// The second choice is named after the type the extension's manager gave
// when the registry was built, and is asked only once the discipline's
// manager is gone.
TEST(VEKMDIZelvo, DomainInfoFallsBackToTheManagerUnderTheExtensionsType) {
  const VEKMDI& registry = VEKMDI::GetSingle();
  ASSERT_EQ(registry.Size(), 6);
  const VEKScopedFakeDomainManager byType("Zelvo_MaterialDomainManager");
  VEKIMaterialDomainInfo* byDisc = registry.DomainInfo(6);
  ASSERT_NE(byDisc, nullptr);
  byDisc->Release();
  EXPECT_EQ(byType.Made(), 0);

  gZelvo->manager.reset();
  VEKIMaterialDomainInfo* found = registry.DomainInfo(6);
  gZelvo->manager = std::make_unique<VEKScopedFakeDomainManager>(
      "dsc_matref_rep_Zelvo_MaterialDomainManager", ZelvoIntegration());
  ASSERT_NE(found, nullptr);
  found->Release();
  EXPECT_EQ(byType.Made(), 1);
}

}  // namespace
