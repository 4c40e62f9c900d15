// GetMaterialCoreVectorType obeys the start-up switch read when the library
// was loaded. This program is built once with the variable unset and once
// with it set; VEK_SWITCH_SET says which, and each test first checks that
// the environment really is in that state.
#include <cstdlib>
#include <memory>

#include <gtest/gtest.h>

#include <VEKMatFramework/VEKMatFrameworkTestKit.h>
#include <VEKMatInterfaces/VEKMatEnvVariableMgr.h>
#include <VEKMatInterfaces/VEKMaterialProtectedTools.h>

#include "support/VEKMatFrameworkFakes.h"

#ifndef VEK_SWITCH_SET
#error "VEK_SWITCH_SET must say whether MAT_CREATE_CORE_VECTOR is set for this program"
#endif

namespace {

using PT = VEKMaterialProtectedTools;
namespace kit = VEKMatFrameworkTestKit;
constexpr const char* kSwitchName = "MAT_CREATE_CORE_VECTOR";
constexpr bool kSetAtLoad = VEK_SWITCH_SET != 0;

class VEKMaterialCoreVectorSwitchTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(std::getenv(kSwitchName) != nullptr, kSetAtLoad)
        << kSwitchName << " is not in the state this program was built for";
    _type = VEKMakeKnowledgeType("VEKCoreVectorTestType");
    _previous = VEKMakeKnowledgeType("VEKCoreVectorPrevious");
    kit::TypingAnswer answer;
    answer.result = S_FALSE;
    answer.type = _type;
    _core = std::make_unique<kit::ScopedTypingAnswer>(kit::TypingFunction::GetMatVectorCoreType,
                                                       answer);
    _covering = std::make_unique<kit::ScopedTypingAnswer>(
        kit::TypingFunction::GetMatVectorCoveringType, answer);
    kit::ResetTypingCallCounts();
  }
  void TearDown() override {
    _core.reset();
    _covering.reset();
  }

  // Asks for the core-vector type and checks the answer of this program's
  // state: forwarded when the switch was on at load, refused untouched
  // otherwise.
  void ExpectCoreVectorAsAtLoad() {
    VEKIType_var out = _previous;
    const std::size_t calls = kit::TypingCallCount(kit::TypingFunction::GetMatVectorCoreType);
    if (kSetAtLoad) {
      EXPECT_EQ(PT::GetMaterialCoreVectorType(out), S_FALSE);
      EXPECT_EQ(out, _type.Get());
      EXPECT_EQ(kit::TypingCallCount(kit::TypingFunction::GetMatVectorCoreType), calls + 1);
    } else {
      EXPECT_EQ(PT::GetMaterialCoreVectorType(out), E_FAIL);
      EXPECT_EQ(out, _previous.Get());
      EXPECT_EQ(kit::TypingCallCount(kit::TypingFunction::GetMatVectorCoreType), calls);
    }
  }

  VEKIType_var _type;
  VEKIType_var _previous;
  std::unique_ptr<kit::ScopedTypingAnswer> _core;
  std::unique_ptr<kit::ScopedTypingAnswer> _covering;
};

TEST_F(VEKMaterialCoreVectorSwitchTest, CoreVectorTypeFollowsTheSwitchAndCoveringAlwaysForwards) {
  ExpectCoreVectorAsAtLoad();
  VEKIType_var covering = _previous;
  EXPECT_EQ(PT::GetMaterialCoveringVectorType(covering), S_FALSE);
  EXPECT_EQ(covering, _type.Get());
}

TEST_F(VEKMaterialCoreVectorSwitchTest, ChangingTheVariableLaterChangesNothing) {
  if (kSetAtLoad) {
    unsetenv(kSwitchName);
  } else {
    setenv(kSwitchName, "1", 1);
  }
  ExpectCoreVectorAsAtLoad();
  VEKMatEnvVariableMgr::Initialize();
  EXPECT_EQ(VEKMatEnvVariableMgr::Set(kSwitchName, kSetAtLoad ? "" : "1"), S_OK);
  ExpectCoreVectorAsAtLoad();
  EXPECT_EQ(VEKMatEnvVariableMgr::Set(kSwitchName, VEKMatEnvEraseVariable), S_OK);
  ExpectCoreVectorAsAtLoad();
}

}  // namespace
