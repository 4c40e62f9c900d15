// The domain registry of a process without any extension domain manager and
// without knowledge types: the five built-in rows, the answers for invalid
// indexes and unknown names, display names from the catalog, and the two
// choices of DomainInfo.
#include <climits>
#include <cstdlib>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include <VEKMatFramework/VEKIMaterialDomainInfo.h>
#include <VEKMatInterfaces/VEKMDI.h>
#include <VEKMatInterfaces/VEKMatTypeNames.h>
#include <VEKSystem/VEKSystemRegistration.h>
#include <VEKSystem/VEKSystemTestKit.h>

#include "support/VEKMatFrameworkFakes.h"
#include "support/VEKRegistryFakes.h"

namespace {

// Display names for every built-in key. The text of "RenderingDomain" is the
// key itself, as a catalog lacking the key gives it; registered texts come
// before the catalogs installed beside the platform.
struct CatalogText {
  const char* key;
  const char* text;
};
const CatalogText kCatalogTexts[] = {
    {"RenderingDomain", "RenderingDomain"},    {"DraftingDomain", "Technical drawing"},
    {"LinearElasticDomain", "Linear elastic"}, {"CompositeDomain", "Composites"},
    {"SimulationDomain", "Simulation"},
};

// Fixes the catalogs before the first GetSingle of the process.
class BuiltinRegistryEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    unsetenv("VEK_MSGCATALOG_PATH");
    for (const CatalogText& text : kCatalogTexts)
      _texts.push_back(std::make_unique<VEKSystemRegistration::ScopedCatalogText>(
          "VEKMDI", text.key, text.text));
  }
  void TearDown() override { _texts.clear(); }

 private:
  std::vector<std::unique_ptr<VEKSystemRegistration::ScopedCatalogText>> _texts;
};

testing::Environment* const gEnvironment =
    testing::AddGlobalTestEnvironment(new BuiltinRegistryEnvironment);

struct ExpectedRow {
  const char* type;
  const VEKUnicodeString& disc;
  const char* appFeature;
  const char* plmNewLateType;
  unsigned char isCovering;
  const char* navIcon;
  const char* navIcon32;
  const char* nls;
};

const ExpectedRow kBuiltInRows[] = {
    {"Rendering", VEKMatRepRenderingDisc, "RenderingFeature", "PLMNew_MaterialRendering", 1,
     "I_MatDomain_Nav_Rendering", "I_MatDomain_Nav_Rendering_32x32", "RenderingDomain"},
    {"Drafting", VEKMatRepDraftingDisc, "DrwFeatureMaterial", "PLMNew_MaterialDrafting", 0,
     "I_MatDomain_Nav_Drafting", "I_MatDomain_Nav_Drafting_32x32", "Technical drawing"},
    {"MATERIAL", VEKMatRepAnalysisDisc, "VEKFeaIsotropicMaterial", "PLMNew_MaterialAnalysis", 0,
     "I_MatDomain_Nav_LinearElastic", "I_MatDomain_Nav_LinearElastic_32x32", "Linear elastic"},
    {"Composite", VEKMatRepCompositeDisc, "VEKCompositeMaterial", "PLMNew_MaterialComposite", 0,
     "I_MatDomain_Nav_Composite", "I_MatDomain_Nav_Composite_32x32", "Composites"},
    {"XIRAnalysis", VEKMatRepXirOptionsDisc, "XIRMaterialDomain", "PLMNew_XIRMaterialAnalysis", 0,
     "I_MatDomain_Nav_XIRMaterial", "I_MatDomain_Nav_XIRMaterial_32x32", "Simulation"},
};

TEST(VEKMDIBuiltin, HoldsTheFiveBuiltInDomainsInOrder) {
  const VEKMDI& registry = VEKMDI::GetSingle();
  EXPECT_EQ(&registry, &VEKMDI::GetSingle());
  ASSERT_EQ(registry.Size(), 5);
  for (int index = 1; index <= 5; ++index) {
    const ExpectedRow& row = kBuiltInRows[index - 1];
    SCOPED_TRACE(row.type);
    EXPECT_EQ(registry.Type(index), row.type);
    EXPECT_EQ(registry.Disc(index), row.disc);
    EXPECT_EQ(registry.AppFeature(index), row.appFeature);
    EXPECT_EQ(registry.PLMNewLateType(index), row.plmNewLateType);
    EXPECT_EQ(registry.NavIcon(index, 0), row.navIcon);
    EXPECT_EQ(registry.NavIcon(index, 1), row.navIcon32);
    EXPECT_EQ(registry.NavIcon(index, 255), row.navIcon32);
    EXPECT_EQ(registry.Nls(index), row.nls);
    EXPECT_EQ(registry.IsKTA(index), 0);
    EXPECT_EQ(registry.IsCore(index), 1);
    EXPECT_EQ(registry.IsCovering(index), row.isCovering);
    EXPECT_FALSE(registry.LqeType(index)) << "no knowledge type is registered";
  }
  // Row 5 is the simulation domain, not the sample extension discipline.
  EXPECT_EQ(registry.Disc(5), "dsc_matref_rep_XirOptions");
  EXPECT_NE(registry.Disc(5), VEKMatRepSampleDisc);
}

TEST(VEKMDIBuiltin, InvalidIndexesGiveEmptyAnswers) {
  const VEKMDI& registry = VEKMDI::GetSingle();
  for (const int index : {0, -1, registry.Size() + 1, INT_MIN, INT_MAX}) {
    SCOPED_TRACE(index);
    EXPECT_TRUE(registry.Type(index).IsEmpty());
    EXPECT_TRUE(registry.Disc(index).IsEmpty());
    EXPECT_TRUE(registry.AppFeature(index).IsEmpty());
    EXPECT_TRUE(registry.PLMNewLateType(index).IsEmpty());
    EXPECT_TRUE(registry.NavIcon(index, 0).IsEmpty());
    EXPECT_TRUE(registry.NavIcon(index, 1).IsEmpty());
    EXPECT_TRUE(registry.Nls(index).IsEmpty());
    EXPECT_FALSE(registry.LqeType(index));
    EXPECT_EQ(registry.IsKTA(index), 0);
    EXPECT_EQ(registry.IsCore(index), 0);
    EXPECT_EQ(registry.IsCovering(index), 0);
    EXPECT_EQ(registry.DomainInfo(index), nullptr);
  }
}

TEST(VEKMDIBuiltin, NameLookupsAreExactAndFindTheFirstMatch) {
  const VEKMDI& registry = VEKMDI::GetSingle();
  using Lookup = int (VEKMDI::*)(const VEKUnicodeString&) const;
  struct Case {
    const char* label;
    Lookup lookup;
    const char* name;
    int expected;
  };
  const Case cases[] = {
      {"type", &VEKMDI::Type2Index, "Rendering", 1},
      {"type", &VEKMDI::Type2Index, "rendering", 0},
      {"type", &VEKMDI::Type2Index, "MATERIAL", 3},
      {"type", &VEKMDI::Type2Index, "Material", 0},
      {"type", &VEKMDI::Type2Index, "XIRAnalysis", 5},
      {"type", &VEKMDI::Type2Index, "Rendering ", 0},
      {"type", &VEKMDI::Type2Index, "", 0},
      {"disc", &VEKMDI::Disc2Index, "dsc_matref_rep_Rendering", 1},
      {"disc", &VEKMDI::Disc2Index, "dsc_matref_rep_Composite", 4},
      {"disc", &VEKMDI::Disc2Index, "dsc_matref_rep_XirOptions", 5},
      {"disc", &VEKMDI::Disc2Index, "dsc_matref_rep_Sample", 0},
      {"disc", &VEKMDI::Disc2Index, "Rendering", 0},
      // Display names, not keys: Rendering has no text, so its name is its key.
      {"nls", &VEKMDI::Nls2Index, "RenderingDomain", 1},
      {"nls", &VEKMDI::Nls2Index, "Technical drawing", 2},
      {"nls", &VEKMDI::Nls2Index, "DraftingDomain", 0},
      {"nls", &VEKMDI::Nls2Index, "Simulation", 5},
      {"nls", &VEKMDI::Nls2Index, "simulation", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.label) + " '" + c.name + "'");
    EXPECT_EQ((registry.*c.lookup)(c.name), c.expected);
  }
}

TEST(VEKMDIBuiltin, TypeLookupsWithoutKnowledgeTypes) {
  const VEKMDI& registry = VEKMDI::GetSingle();
  // Every row's type is null: a null handle matches the first row by identity.
  EXPECT_EQ(registry.KweType2Index(VEKIType_var()), 1);
  // A type that no row holds and whose MatchesType refuses the null types.
  const VEKIType_var unrelated = VEKMakeKnowledgeType("Unrelated");
  EXPECT_EQ(registry.KweType2Index(unrelated), 0);
  EXPECT_EQ(registry.Dom2Index(nullptr), 0);
}

class VEKMDIDomainInfoTest : public testing::Test {
 protected:
  // Drops the reference DomainInfo handed out; true when there was one.
  static bool FoundAndReleased(VEKIMaterialDomainInfo* iManager) {
    if (iManager == nullptr) return false;
    iManager->Release();
    return true;
  }
};

TEST_F(VEKMDIDomainInfoTest, FindsTheManagerUnderTheDisciplineFirst) {
  const VEKScopedFakeDomainManager byDisc("dsc_matref_rep_Drafting_MaterialDomainManager");
  const VEKScopedFakeDomainManager byType("Drafting_MaterialDomainManager");
  EXPECT_TRUE(FoundAndReleased(VEKMDI::GetSingle().DomainInfo(2)));
  EXPECT_EQ(byDisc.Made(), 1);
  EXPECT_EQ(byType.Made(), 0);
  // Nothing is cached: a second call makes a second manager.
  EXPECT_TRUE(FoundAndReleased(VEKMDI::GetSingle().DomainInfo(2)));
  EXPECT_EQ(byDisc.Made(), 2);
}

TEST_F(VEKMDIDomainInfoTest, FallsBackToTheManagerUnderTheTypeName) {
  const VEKScopedFakeDomainManager rendering("Rendering_MaterialDomainManager");
  const VEKScopedFakeDomainManager analysis("MATERIAL_MaterialDomainManager");
  const VEKMDI& registry = VEKMDI::GetSingle();
  EXPECT_TRUE(FoundAndReleased(registry.DomainInfo(1)));
  EXPECT_TRUE(FoundAndReleased(registry.DomainInfo(3)));
  EXPECT_EQ(rendering.Made(), 1);
  EXPECT_EQ(analysis.Made(), 1);
  // Neither name has a manager for the other rows.
  EXPECT_FALSE(FoundAndReleased(registry.DomainInfo(2)));
  EXPECT_FALSE(FoundAndReleased(registry.DomainInfo(5)));
}

TEST_F(VEKMDIDomainInfoTest, AnswersNullWhenNoMemoryIsGiven) {
  const VEKScopedFakeDomainManager byDisc("dsc_matref_rep_Rendering_MaterialDomainManager");
  const VEKMDI& registry = VEKMDI::GetSingle();
  // The first named object cannot be made; the second choice finds nothing.
  VEKSystemTestKit::FailNthAllocation(1);
  EXPECT_FALSE(FoundAndReleased(registry.DomainInfo(1)));
  VEKSystemTestKit::FailNthAllocation(0);
  EXPECT_EQ(byDisc.Made(), 0);
  EXPECT_TRUE(FoundAndReleased(registry.DomainInfo(1)));
}

}  // namespace
