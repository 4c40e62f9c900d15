// The start-up switch _createCoreVector. The switch is read once per process,
// so this program is built once for each state of MAT_CREATE_CORE_VECTOR that
// CTest gives it; VEK_SWITCH_CASE says which state that is.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include <VEKMatInterfaces/VEKMatEnvVariableMgr.h>

#ifndef VEK_SWITCH_CASE
#error "VEK_SWITCH_CASE must name the environment state of this program"
#endif

namespace {

constexpr const char* kSwitchName = "MAT_CREATE_CORE_VECTOR";

struct SwitchState {
  const char* label;
  const char* text;  // null: not set
};

constexpr SwitchState kStates[] = {
    {"unset", nullptr},
    {"one", "1"},
    {"zero", "0"},
    {"empty", ""},
};
constexpr SwitchState kState = kStates[VEK_SWITCH_CASE];

// Fails the calling test unless the environment is in this program's state,
// so that a wrong CTest property cannot let the switch test pass by chance.
void ExpectProgramState() {
  const char* const text = std::getenv(kSwitchName);
  if (kState.text == nullptr) {
    ASSERT_EQ(text, nullptr) << kSwitchName << " should be unset, is '" << text << "'";
  } else {
    ASSERT_NE(text, nullptr) << kSwitchName << " should be '" << kState.text << "', is unset";
    ASSERT_STREQ(text, kState.text);
  }
}

}  // namespace

TEST(VEKMatEnvVariableMgrSwitchTest, IsTrueExactlyWhenTheVariableWasSetAtLoad) {
  SCOPED_TRACE(kState.label);
  ExpectProgramState();
  if (HasFatalFailure()) return;
  EXPECT_EQ(_createCoreVector, kState.text != nullptr);
}

TEST(VEKMatEnvVariableMgrSwitchTest, ManagerAndLaterEnvironmentLeaveItAlone) {
  SCOPED_TRACE(kState.label);
  ExpectProgramState();
  if (HasFatalFailure()) return;
  const bool atLoad = kState.text != nullptr;

  // Flip the variable, then use every operation on the name.
  if (atLoad) {
    unsetenv(kSwitchName);
  } else {
    setenv(kSwitchName, "1", 1);
  }
  VEKMatEnvVariableMgr::Initialize();
  EXPECT_EQ(VEKMatEnvVariableMgr::Get(kSwitchName).IsEmpty(), atLoad)
      << "the manager reads the variable when it registers it, like any other";
  EXPECT_EQ(VEKMatEnvVariableMgr::Set(kSwitchName, atLoad ? "" : "1"), S_OK);
  EXPECT_EQ(_createCoreVector, atLoad);
  EXPECT_EQ(VEKMatEnvVariableMgr::Set(kSwitchName, VEKMatEnvEraseVariable), S_OK);
  EXPECT_EQ(_createCoreVector, atLoad);
}
