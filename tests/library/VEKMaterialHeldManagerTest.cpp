// The two held visualisation managers and the state queries answered by the
// refresh manager. A held manager stays for the life of the process, so
// each test covers one manager from its first call on, and CTest runs every
// test in a process of its own. The managers are made before any test
// starts, so that holding one does not change the live-object count.
#include <unistd.h>

#include <gtest/gtest.h>

#include <VEKMatFramework/VEKMatComponentNames.h>
#include <VEKMatInterfaces/VEKMaterialProtectedTools.h>
#include <VEKSystem/VEKSystemRegistration.h>
#include <VEKSystem/VEKSystemTestKit.h>

#include "support/VEKMatServiceFakes.h"
#include "support/VEKSystemFakes.h"

namespace {

using PT = VEKMaterialProtectedTools;
using VEKSystemRegistration::ScopedComponentFactory;
using VEKSystemTestKit::ComponentRequestCount;

// The managers handed out exist before the first test starts.
testing::Environment* const gEnvironment =
    testing::AddGlobalTestEnvironment(new VEKHeldManagersEnvironment);

TEST(VEKMaterialHeldManagerTest, VisuManagerIsRetriedWhileMissingThenHeldOnce) {
  VEKFakeVisuManager* const manager = VEKHeldManagersEnvironment::visuManager;
  const std::size_t before = ComponentRequestCount(kVEKMatVisuManager);
  EXPECT_FALSE(PT::GetVisuManager());
  EXPECT_FALSE(PT::GetVisuManager());
  EXPECT_EQ(ComponentRequestCount(kVEKMatVisuManager), before + 2) << "each call tries again";
  {
    const ScopedComponentFactory registered(kVEKMatVisuManager, VEKHandOut(manager));
    const VEKIMatVisuManager_var first = PT::GetVisuManager();
    EXPECT_EQ(first, manager);
    EXPECT_EQ(VEKRefCountOf(manager), 3u) << "ours, the held one and the caller's";
    const VEKIMatVisuManager_var second = PT::GetVisuManager();
    EXPECT_EQ(second, manager);
    EXPECT_EQ(ComponentRequestCount(kVEKMatVisuManager), before + 3) << "made once";
  }
  // Held: the component is no longer needed, nor asked for.
  EXPECT_EQ(PT::GetVisuManager(), manager);
  EXPECT_EQ(ComponentRequestCount(kVEKMatVisuManager), before + 3);
  EXPECT_EQ(VEKRefCountOf(manager), 2u) << "every handed-out reference came back";
}

TEST(VEKMaterialHeldManagerTest, StateQueriesAnswerZeroUntilARefreshManagerIsHeld) {
  VEKFakeVisuRefreshManager* const manager = VEKHeldManagersEnvironment::refreshManager;
  const std::size_t before = ComponentRequestCount(kVEKMatVisuRefreshManager);
  EXPECT_EQ(PT::IsInMatTransaction(), 0);
  EXPECT_EQ(PT::IsSwitchEngineStarted(), 0);
  EXPECT_FALSE(PT::GetVisuRefreshManager());
  EXPECT_EQ(ComponentRequestCount(kVEKMatVisuRefreshManager), before + 3);

  const ScopedComponentFactory registered(kVEKMatVisuRefreshManager, VEKHandOut(manager));
  struct Case {
    unsigned char transaction;
    unsigned char engine;
  };
  // The manager's bytes come back as they are, not folded to 0 and 1.
  const Case cases[] = {{0, 0}, {1, 0}, {0, 1}, {0x7f, 0xfe}, {0xff, 2}};
  int asked = 0;
  for (const Case& row : cases) {
    SCOPED_TRACE(testing::Message() << int(row.transaction) << ' ' << int(row.engine));
    manager->transactionOpen = row.transaction;
    manager->switchEngineOn = row.engine;
    EXPECT_EQ(PT::IsInMatTransaction(), row.transaction);
    EXPECT_EQ(PT::IsSwitchEngineStarted(), row.engine);
    ++asked;
  }
  EXPECT_EQ(manager->transactionCalls.load(), asked);
  EXPECT_EQ(manager->switchCalls.load(), asked);
  EXPECT_EQ(ComponentRequestCount(kVEKMatVisuRefreshManager), before + 4) << "made once";
  EXPECT_EQ(PT::GetVisuRefreshManager(), manager);
  EXPECT_EQ(VEKRefCountOf(manager), 2u);
}

// A refresh manager that says when it is destroyed.
class VEKWatchedRefreshManager : public VEKFakeVisuRefreshManager {
 public:
  explicit VEKWatchedRefreshManager(bool& oDestroyed) : _destroyed(oDestroyed) {}
  ~VEKWatchedRefreshManager() override { _destroyed = true; }

 private:
  bool& _destroyed;
};

// A first call that never returns ends the test program instead of hanging
// it: the held managers' first calls below may meet themselves.
class ScopedDeadline {
 public:
  ScopedDeadline() { alarm(30); }
  ~ScopedDeadline() { alarm(0); }
  ScopedDeadline(const ScopedDeadline&) = delete;
  ScopedDeadline& operator=(const ScopedDeadline&) = delete;
};

// The refresh manager's factory asks a state query, which needs the refresh
// manager, while the first call is still making it. The inner call finds no
// manager held and makes its own, which is held from then on; the outer
// call's own making is released.
TEST(VEKMaterialHeldManagerTest, AFactoryThatAsksItsOwnManagerGetsOneMadeForItself) {
  const ScopedDeadline deadline;
  VEKFakeVisuRefreshManager* const manager = VEKHeldManagersEnvironment::refreshManager;
  manager->transactionOpen = 7;
  int makings = 0;
  unsigned char innerAnswer = 0;
  bool outerMadeDestroyed = false;
  const ScopedComponentFactory registered(kVEKMatVisuRefreshManager, [&]() -> VEKBaseUnknown* {
    if (++makings == 1) {
      innerAnswer = PT::IsInMatTransaction();
      return new VEKWatchedRefreshManager(outerMadeDestroyed);
    }
    manager->AddRef();
    return manager;
  });
  const VEKIMatVisuRefreshManager_var held = PT::GetVisuRefreshManager();
  EXPECT_EQ(held, manager);
  EXPECT_EQ(makings, 2);
  EXPECT_EQ(innerAnswer, 7);
  EXPECT_TRUE(outerMadeDestroyed) << "the second making was not released";
  EXPECT_EQ(PT::IsInMatTransaction(), 7);
  EXPECT_EQ(makings, 2) << "held since";
  EXPECT_EQ(VEKRefCountOf(manager), 3u) << "ours, the held one and the caller's";
}

// Each manager's factory asks for the other manager during the first calls:
// neither call waits for the other, and each manager ends up held once.
TEST(VEKMaterialHeldManagerTest, ManagersWhoseFactoriesAskEachOtherAreBothHeld) {
  const ScopedDeadline deadline;
  VEKFakeVisuManager* const visu = VEKHeldManagersEnvironment::visuManager;
  VEKFakeVisuRefreshManager* const refresh = VEKHeldManagersEnvironment::refreshManager;
  int visuMakings = 0, refreshMakings = 0;
  const ScopedComponentFactory visuFactory(kVEKMatVisuManager, [&]() -> VEKBaseUnknown* {
    if (++visuMakings == 1) {
      EXPECT_EQ(PT::GetVisuRefreshManager(), refresh);
    }
    visu->AddRef();
    return visu;
  });
  const ScopedComponentFactory refreshFactory(kVEKMatVisuRefreshManager, [&]() -> VEKBaseUnknown* {
    if (++refreshMakings == 1) {
      EXPECT_EQ(PT::GetVisuManager(), visu);
    }
    refresh->AddRef();
    return refresh;
  });
  EXPECT_EQ(PT::GetVisuManager(), visu);
  EXPECT_EQ(PT::GetVisuRefreshManager(), refresh);
  EXPECT_EQ(visuMakings, 2) << "the outer call's and the inner one's";
  EXPECT_EQ(refreshMakings, 1);
  EXPECT_EQ(VEKRefCountOf(visu), 2u) << "ours and the held one";
  EXPECT_EQ(VEKRefCountOf(refresh), 2u);
}

}  // namespace
