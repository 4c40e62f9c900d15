// Initialize and the order of registration, in a program of its own: it needs
// a process in which nothing has been registered yet.
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <VEKMatInterfaces/VEKMatEnvVariableMgr.h>

#include "support/VEKMatEnvVariableMgrTestNames.h"

namespace {

using Mgr = VEKMatEnvVariableMgr;
using vek_env_test::ListedNames;

}  // namespace

TEST(VEKMatEnvVariableMgrInitializeTest, KnownNamesFollowEarlierRegistrationsOnce) {
  ASSERT_TRUE(ListedNames().empty()) << "nothing may be registered at load";
  const char* const early = "VEK_TEST_REGISTERED_EARLY";
  const char* const earlyKnown = "MAT_VISU_MODE";
  const char* const fromEnvironment = "MAT_NO_TIME_TRACE";
  setenv(fromEnvironment, "1", 1);
  Mgr::Get(early);
  ASSERT_EQ(Mgr::Set(earlyKnown, "early session"), S_OK);

  Mgr::Initialize();
  const std::vector<std::string> afterFirst = ListedNames();
  Mgr::Initialize();

  std::vector<std::string> expected = {early, earlyKnown};
  for (const char* name : vek_env_test::kKnownVariables) {
    if (std::string(name) != earlyKnown) expected.push_back(name);
  }
  EXPECT_EQ(afterFirst, expected);
  EXPECT_EQ(ListedNames(), expected) << "a second Initialize changed the list";
  // Registration by Initialize reads the environment; an earlier Set survives it.
  EXPECT_EQ(Mgr::Get(fromEnvironment).Text(), "1");
  EXPECT_EQ(Mgr::Get(earlyKnown).Text(), "early session");
}
