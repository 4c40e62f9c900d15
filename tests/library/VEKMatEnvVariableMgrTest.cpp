// Registration, session values and erasing in VEKMatEnvVariableMgr. The
// manager's lists last for the whole process, so every test uses names of its
// own and speaks only about them and about positions at the end of the list.
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <VEKMatInterfaces/VEKMatEnvVariableMgr.h>

#include "support/VEKMatEnvVariableMgrTestNames.h"

namespace {

using Mgr = VEKMatEnvVariableMgr;
using vek_env_test::ListedNames;

// 1-based position of iName in the manager's list, 0 when absent; fails the
// test when the name is listed more than once.
int PositionOf(const std::string& iName) {
  const std::vector<std::string> names = ListedNames();
  int position = 0;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] != iName) continue;
    EXPECT_EQ(position, 0) << iName << " is listed twice";
    position = static_cast<int>(i) + 1;
  }
  return position;
}

int ListedCount() { return Mgr::GetListOfEnvVar().Size(); }

// Sets (iValue non-null) or unsets the process variable iName.
void PutEnv(const char* iName, const char* iValue) {
  if (iValue != nullptr) {
    setenv(iName, iValue, 1);
  } else {
    unsetenv(iName);
  }
}

std::string SessionValue(const char* iName) { return Mgr::Get(iName).Text(); }

}  // namespace

TEST(VEKMatEnvVariableMgrTest, FirstUseRegistersLastWithTheEnvironmentValue) {
  enum class FirstUse { kGet, kIsDefined };
  struct Case {
    const char* name;
    const char* env;  // null: not set
    FirstUse firstUse;
    const char* expectedValue;
    bool expectedDefined;
  };
  const Case cases[] = {
      {"VEK_TEST_FIRST_UNSET", nullptr, FirstUse::kGet, "", false},
      {"VEK_TEST_FIRST_TEXT", "some text", FirstUse::kGet, "some text", true},
      {"VEK_TEST_FIRST_EMPTY", "", FirstUse::kIsDefined, "", false},
      {"VEK_TEST_FIRST_ZERO", "0", FirstUse::kIsDefined, "0", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PutEnv(c.name, c.env);
    ASSERT_EQ(PositionOf(c.name), 0);
    const int before = ListedCount();

    if (c.firstUse == FirstUse::kGet) {
      EXPECT_EQ(SessionValue(c.name), c.expectedValue);
    } else {
      EXPECT_EQ(Mgr::IsDefined(c.name), c.expectedDefined);
    }

    EXPECT_EQ(ListedCount(), before + 1);
    EXPECT_EQ(PositionOf(c.name), before + 1);
    EXPECT_EQ(SessionValue(c.name), c.expectedValue);
    EXPECT_EQ(Mgr::IsDefined(c.name), c.expectedDefined);
    EXPECT_EQ(ListedCount(), before + 1) << "a registered name was registered again";
  }
}

TEST(VEKMatEnvVariableMgrTest, EnvironmentIsReadOnlyWhenTheNameIsRegistered) {
  const char* const name = "VEK_TEST_READ_ONCE";
  PutEnv(name, "before");
  EXPECT_EQ(SessionValue(name), "before");

  PutEnv(name, "after");
  EXPECT_EQ(SessionValue(name), "before");
  unsetenv(name);
  EXPECT_EQ(SessionValue(name), "before");
  EXPECT_TRUE(Mgr::IsDefined(name));

  // Erasing forgets the value; the next use reads the environment anew.
  PutEnv(name, "after");
  EXPECT_EQ(Mgr::Set(name, VEKMatEnvEraseVariable), S_OK);
  EXPECT_EQ(SessionValue(name), "after");
  EXPECT_EQ(PositionOf(name), ListedCount());
}

TEST(VEKMatEnvVariableMgrTest, EraseMovesTheNamesBehindUpWithTheirValues) {
  const char* const first = "VEK_TEST_ERASE_FIRST";
  const char* const middle = "VEK_TEST_ERASE_MIDDLE";
  const char* const last = "VEK_TEST_ERASE_LAST";
  PutEnv(first, "first-env");
  PutEnv(middle, "middle-env");
  PutEnv(last, "last-env");
  SessionValue(first);
  SessionValue(middle);
  SessionValue(last);
  ASSERT_EQ(Mgr::Set(middle, "middle-session"), S_OK);
  ASSERT_EQ(Mgr::Set(last, "last-session"), S_OK);
  const int size = ListedCount();
  const int middlePosition = PositionOf(middle);
  ASSERT_EQ(middlePosition, size - 1);

  EXPECT_EQ(Mgr::Set(middle, VEKMatEnvEraseVariable), S_OK);

  EXPECT_EQ(ListedCount(), size - 1);
  EXPECT_EQ(PositionOf(middle), 0);
  EXPECT_EQ(PositionOf(first), middlePosition - 1);
  EXPECT_EQ(PositionOf(last), middlePosition);
  // Values moved with their names: a stale session value would show here.
  EXPECT_EQ(SessionValue(first), "first-env");
  EXPECT_EQ(SessionValue(last), "last-session");

  // Registered anew at the end: the environment's value, neither the old
  // session value nor the marker.
  EXPECT_EQ(SessionValue(middle), "middle-env");
  EXPECT_EQ(PositionOf(middle), size);
  EXPECT_EQ(ListedCount(), size);
}

TEST(VEKMatEnvVariableMgrTest, EraseOfAnUnknownNameChangesNothing) {
  const char* const name = "VEK_TEST_ERASE_UNKNOWN";
  PutEnv(name, "set");
  const std::vector<std::string> before = ListedNames();

  // The marker is compared by value, not by identity.
  EXPECT_EQ(Mgr::Set(name, VEKMatEnvEraseVariable), S_OK);
  EXPECT_EQ(Mgr::Set(name, VEKUnicodeString("EraseVariable")), S_OK);

  EXPECT_EQ(ListedNames(), before);
}

TEST(VEKMatEnvVariableMgrTest, SetRegistersAndKeepsTheValueForTheSession) {
  const char* const name = "VEK_TEST_SET_NEW";
  PutEnv(name, "env-value");
  ASSERT_EQ(PositionOf(name), 0);
  const int before = ListedCount();

  EXPECT_EQ(Mgr::Set(name, "session-value"), S_OK);
  EXPECT_EQ(PositionOf(name), before + 1);
  EXPECT_EQ(SessionValue(name), "session-value");

  EXPECT_EQ(Mgr::Set(name, "second-value"), S_OK);
  EXPECT_EQ(SessionValue(name), "second-value");
  EXPECT_EQ(ListedCount(), before + 1);
  // The process environment is never written.
  EXPECT_STREQ(std::getenv(name), "env-value");
}

TEST(VEKMatEnvVariableMgrTest, EmptySessionValueIsUndefinedButStaysRegistered) {
  const char* const name = "VEK_TEST_SET_EMPTY";
  PutEnv(name, "on");
  ASSERT_TRUE(Mgr::IsDefined(name));
  const int position = PositionOf(name);

  EXPECT_EQ(Mgr::Set(name, ""), S_OK);

  EXPECT_FALSE(Mgr::IsDefined(name));
  EXPECT_EQ(SessionValue(name), "");
  EXPECT_EQ(PositionOf(name), position);
}

// Many names, erased at the front, in the middle and at the end of their
// block and registered again, must keep every answer on its own name: each
// step is checked against a plain model of the list's tail.
TEST(VEKMatEnvVariableMgrTest, AnswersFollowTheirNamesThroughManyErasures) {
  struct Entry {
    std::string name;
    std::string value;
  };
  constexpr int kNames = 60;
  std::vector<Entry> model;
  const int start = ListedCount();
  for (int i = 0; i < kNames; ++i) {
    const std::string name = "VEK_TEST_MANY_" + std::to_string(i);
    const std::string value = "env-" + std::to_string(i);
    PutEnv(name.c_str(), value.c_str());
    SessionValue(name.c_str());
    model.push_back({name, value});
  }
  const auto expectModel = [&]() {
    const std::vector<std::string> names = ListedNames();
    ASSERT_EQ(names.size(), static_cast<std::size_t>(start) + model.size());
    for (std::size_t i = 0; i < model.size(); ++i) {
      SCOPED_TRACE(model[i].name);
      EXPECT_EQ(names[static_cast<std::size_t>(start) + i], model[i].name);
      EXPECT_EQ(SessionValue(model[i].name.c_str()), model[i].value);
    }
    EXPECT_EQ(ListedCount(), start + static_cast<int>(model.size())) << "a lookup registered";
  };
  expectModel();

  // Erase the block's first, a middle and its last name, then give every
  // name behind the first erasure a session value of its own.
  for (const int erased : {0, kNames / 2, kNames - 3}) {
    SCOPED_TRACE("erasing " + model[static_cast<std::size_t>(erased)].name);
    ASSERT_EQ(
        Mgr::Set(model[static_cast<std::size_t>(erased)].name.c_str(), VEKMatEnvEraseVariable),
        S_OK);
    model.erase(model.begin() + erased);
    expectModel();
  }
  for (std::size_t i = 0; i < model.size(); ++i) {
    model[i].value = "session-" + std::to_string(i);
    ASSERT_EQ(Mgr::Set(model[i].name.c_str(), model[i].value.c_str()), S_OK);
  }
  expectModel();

  // A name erased and used again comes back at the end, with the
  // environment's value.
  Mgr::Set(model.front().name.c_str(), VEKMatEnvEraseVariable);
  Entry again = model.front();
  model.erase(model.begin());
  again.value = "env-1";
  ASSERT_EQ(again.name, "VEK_TEST_MANY_1");
  EXPECT_EQ(SessionValue(again.name.c_str()), again.value);
  model.push_back(again);
  expectModel();
}
