// Lookups by knowledge type and by domain object. The knowledge dictionary
// of this process knows the disciplines of rows 1, 2, 4 and 5; row 3's type
// stays null. Row 4's type would match any type it is asked about.
#include <vector>

#include <gtest/gtest.h>

#include <VEKMatFramework/VEKMatFrameworkRegistration.h>
#include <VEKMatFramework/VEKMatFrameworkTestKit.h>
#include <VEKMatInterfaces/VEKMDI.h>
#include <VEKMatInterfaces/VEKMatTypeNames.h>

#include "support/VEKRegistryFakes.h"

namespace {

using FakeType_var = VEKTypedVar<VEKFakeKnowledgeType>;

class TypedRegistryEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    rendering = VEKMakeFakeKnowledgeType("Rendering");
    drafting = VEKMakeFakeKnowledgeType("Drafting");
    composite = VEKMakeFakeKnowledgeType("Composite", [](const VEKIType_var&) { return true; });
    simulation = VEKMakeFakeKnowledgeType("Simulation");
    Register(VEKMatRepRenderingDisc, rendering);
    Register(VEKMatRepDraftingDisc, drafting);
    Register(VEKMatRepCompositeDisc, composite);
    Register(VEKMatRepXirOptionsDisc, simulation);
  }
  void TearDown() override {
    for (const VEKMatFrameworkTestKit::Token token : _tokens)
      VEKMatFrameworkRegistration::UnregisterKnowledgeType(token);
    rendering = drafting = composite = simulation = nullptr;
  }

  FakeType_var rendering, drafting, composite, simulation;

 private:
  void Register(const VEKUnicodeString& iDisc, const FakeType_var& iType) {
    _tokens.push_back(
        VEKMatFrameworkRegistration::RegisterKnowledgeType(iDisc.ConvertToChar(), iType.Get()));
  }
  std::vector<VEKMatFrameworkTestKit::Token> _tokens;
};

TypedRegistryEnvironment* const gTypes = static_cast<TypedRegistryEnvironment*>(
    testing::AddGlobalTestEnvironment(new TypedRegistryEnvironment));

// The row types as the registry asks about them, in row order.
std::vector<const VEKIType*> RowTypesInOrder() {
  return {gTypes->rendering.Get(), gTypes->drafting.Get(), nullptr, gTypes->composite.Get(),
          gTypes->simulation.Get()};
}

TEST(VEKMDITypeLookup, RowsHoldTheDictionaryTypes) {
  const VEKMDI& registry = VEKMDI::GetSingle();
  ASSERT_EQ(registry.Size(), 5);
  const std::vector<const VEKIType*> expected = RowTypesInOrder();
  for (int index = 1; index <= 5; ++index) {
    SCOPED_TRACE(index);
    EXPECT_EQ(registry.LqeType(index).Get(), expected[static_cast<std::size_t>(index) - 1]);
  }
}

TEST(VEKMDITypeLookup, TheRowHoldingTheVeryTypeWinsOverMatches) {
  const VEKMDI& registry = VEKMDI::GetSingle();
  EXPECT_EQ(registry.KweType2Index(gTypes->rendering), 1);
  EXPECT_EQ(registry.KweType2Index(gTypes->simulation), 5);
  // Row 4's type matches everything, rows 1 and 2 included, yet identity
  // decides before MatchesType is asked.
  EXPECT_EQ(registry.KweType2Index(gTypes->composite), 4);
  EXPECT_EQ(gTypes->composite->MatchCalls(), 0);
  // A null handle finds the first row without a type.
  EXPECT_EQ(registry.KweType2Index(VEKIType_var()), 3);
}

TEST(VEKMDITypeLookup, OtherTypesAreAskedRowByRow) {
  const VEKMDI& registry = VEKMDI::GetSingle();
  const VEKIType* drafting = gTypes->drafting.Get();
  const VEKIType* simulation = gTypes->simulation.Get();
  std::vector<const VEKIType*> asked;
  const FakeType_var specialised =
      VEKMakeFakeKnowledgeType("Specialised", [&](const VEKIType_var& iType) {
        asked.push_back(iType.Get());
        return iType.Get() == drafting || iType.Get() == simulation;
      });
  EXPECT_EQ(registry.KweType2Index(specialised), 2);
  EXPECT_EQ(asked, (std::vector<const VEKIType*>{gTypes->rendering.Get(), drafting}));

  asked.clear();
  const FakeType_var matchesNull =
      VEKMakeFakeKnowledgeType("MatchesNull", [](const VEKIType_var& iType) { return !iType; });
  EXPECT_EQ(registry.KweType2Index(matchesNull), 3);

  const FakeType_var unrelated =
      VEKMakeFakeKnowledgeType("Unrelated", [&](const VEKIType_var& iType) {
        asked.push_back(iType.Get());
        return false;
      });
  EXPECT_EQ(registry.KweType2Index(unrelated), 0);
  EXPECT_EQ(asked, RowTypesInOrder());
}

TEST(VEKMDITypeLookup, DomainsAreAskedRowByRow) {
  const VEKMDI& registry = VEKMDI::GetSingle();
  EXPECT_EQ(registry.Dom2Index(nullptr), 0);
  struct Case {
    const char* label;
    std::vector<const VEKIType*> accepted;
    int expected;
  };
  const Case cases[] = {
      {"rendering only", {gTypes->rendering.Get()}, 1},
      {"simulation only", {gTypes->simulation.Get()}, 5},
      {"composite and drafting", {gTypes->composite.Get(), gTypes->drafting.Get()}, 2},
      {"the null type", {nullptr}, 3},
      {"none", {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const VEKTypedVar<VEKFakeDomain> domain = VEKMakeFakeDomain(c.accepted);
    EXPECT_EQ(registry.Dom2Index(domain.Get()), c.expected);
    const std::vector<const VEKIType*> rows = RowTypesInOrder();
    const std::size_t askedRows = c.expected != 0 ? static_cast<std::size_t>(c.expected) : 5;
    EXPECT_EQ(domain->Asked(),
              std::vector<const VEKIType*>(rows.begin(), rows.begin() + askedRows));
  }
}

}  // namespace
