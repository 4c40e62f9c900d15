// VEKMDI::ElemCompare over the built-in registry: null and unnamed elements
// first, equal names ordered by alias, other names by registry position.
#include <string>

#include <gtest/gtest.h>

#include <VEKMatInterfaces/VEKMDI.h>
#include <VEKSystem/VEKBaseUnknown_var.h>

#include "support/VEKRegistryFakes.h"
#include "support/VEKSystemFakes.h"

namespace {

enum class Element { kNull, kPlain, kAliasAlpha, kAliasBeta };

class VEKMDIElemCompareTest : public testing::Test {
 protected:
  const VEKBaseUnknown* Get(Element iElement) const {
    switch (iElement) {
      case Element::kNull:
        return nullptr;
      case Element::kPlain:
        return _plain.Get();
      case Element::kAliasAlpha:
        return _alpha.Get();
      case Element::kAliasBeta:
        return _beta.Get();
    }
    return nullptr;
  }

  const VEKBaseUnknown_var _plain{new VEKBaseUnknown, VEKAdoptRef};
  const VEKBaseUnknown_var _alpha{new VEKFakeAlias("Alpha"), VEKAdoptRef};
  const VEKBaseUnknown_var _beta{new VEKFakeAlias("Beta"), VEKAdoptRef};
};

TEST_F(VEKMDIElemCompareTest, FollowsItsRulesInOrder) {
  struct Case {
    const char* label;
    Element first;
    const char* firstName;
    Element second;
    const char* secondName;
    unsigned char byType;
    int expected;
  };
  const Case cases[] = {
      {"both null", Element::kNull, "Rendering", Element::kNull, "Drafting", 1, 0},
      {"first null", Element::kNull, "Rendering", Element::kPlain, "Drafting", 1, -1},
      {"second null", Element::kPlain, "Rendering", Element::kNull, "Drafting", 1, 1},
      {"both unnamed", Element::kPlain, "", Element::kAliasAlpha, "", 1, 0},
      {"first unnamed", Element::kPlain, "", Element::kPlain, "Rendering", 1, -1},
      {"second unnamed", Element::kPlain, "Rendering", Element::kPlain, "", 1, 1},
      {"same name, no alias", Element::kPlain, "Drafting", Element::kPlain, "Drafting", 1, 0},
      {"same name, first alias", Element::kAliasBeta, "Drafting", Element::kPlain, "Drafting", 1,
       1},
      {"same name, second alias", Element::kPlain, "Drafting", Element::kAliasAlpha, "Drafting", 1,
       -1},
      // Equal names are ordered by alias before the registry is consulted.
      {"same unknown name, first alias", Element::kAliasAlpha, "Unknown", Element::kPlain,
       "Unknown", 1, 1},
      {"by type, later first", Element::kPlain, "Drafting", Element::kPlain, "Rendering", 1, 1},
      {"by type, earlier first", Element::kPlain, "Rendering", Element::kPlain, "XIRAnalysis", 1,
       -1},
      {"by type, any non-zero switch", Element::kPlain, "MATERIAL", Element::kPlain, "Composite",
       255, -1},
      {"by type, unknown first", Element::kPlain, "Unknown", Element::kPlain, "Rendering", 1, -1},
      {"by type, unknown second", Element::kPlain, "Rendering", Element::kPlain, "Unknown", 1, 1},
      {"by type, both unknown", Element::kPlain, "Unknown", Element::kPlain, "Other", 1, 0},
      {"by type, disciplines are unknown", Element::kPlain, "dsc_matref_rep_Drafting",
       Element::kPlain, "dsc_matref_rep_Rendering", 1, 0},
      {"by disc, types are unknown", Element::kPlain, "Rendering", Element::kPlain, "Drafting", 0,
       0},
      {"by disc, later first", Element::kPlain, "dsc_matref_rep_Drafting", Element::kPlain,
       "dsc_matref_rep_Rendering", 0, 1},
      {"by disc, unknown first", Element::kPlain, "Drafting", Element::kPlain,
       "dsc_matref_rep_Composite", 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(VEKMDI::ElemCompare(Get(c.first), c.firstName, Get(c.second), c.secondName, c.byType),
              c.expected);
  }
}

TEST_F(VEKMDIElemCompareTest, EqualNamesWithTwoAliasesAnswerTheirSortCompare) {
  struct Case {
    Element first;
    Element second;
    const char* firstAlias;
    const char* secondAlias;
  };
  const Case cases[] = {
      {Element::kAliasAlpha, Element::kAliasBeta, "Alpha", "Beta"},
      {Element::kAliasBeta, Element::kAliasAlpha, "Beta", "Alpha"},
      {Element::kAliasAlpha, Element::kAliasAlpha, "Alpha", "Alpha"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.firstAlias) + " against " + c.secondAlias);
    const int expected = VEKUnicodeString(c.firstAlias).SortCompare(c.secondAlias);
    for (const unsigned char byType : {0, 1}) {
      EXPECT_EQ(VEKMDI::ElemCompare(Get(c.first), "Drafting", Get(c.second), "Drafting", byType),
                expected);
    }
  }
}

}  // namespace
