// Eight threads make their first call of a held-manager getter at the same
// moment, released together by a barrier. Run under ThreadSanitizer, this
// shows the filling free of races; the counts show one manager published
// for all, every other one made released, and every reference accounted
// for. Each test needs the manager still unfilled, so CTest runs each in a
// process of its own.
#include <atomic>
#include <thread>
#include <vector>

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

constexpr int kThreads = 8;

// Runs iWork on kThreads threads that all start it at once.
template <class Work>
void RunTogether(Work iWork) {
  std::atomic<int> waiting{kThreads};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&waiting, &iWork, t] {
      waiting.fetch_sub(1);
      while (waiting.load() > 0) std::this_thread::yield();
      iWork(t);
    });
  }
  for (std::thread& thread : threads) thread.join();
}

// The managers handed out exist before the first test starts.
testing::Environment* const gEnvironment =
    testing::AddGlobalTestEnvironment(new VEKHeldManagersEnvironment);

// Every thread that finds nothing held makes its own, at most once; one
// is held and the others' are released again.
TEST(VEKMaterialHeldManagerThreadTest, FirstCallsAtOnceAllGetTheOneVisuManagerHeld) {
  VEKFakeVisuManager* const manager = VEKHeldManagersEnvironment::visuManager;
  const ScopedComponentFactory registered(kVEKMatVisuManager, VEKHandOut(manager));
  const std::size_t before = ComponentRequestCount(kVEKMatVisuManager);
  std::vector<VEKIMatVisuManager*> seen(kThreads, nullptr);
  RunTogether([&seen](int iThread) {
    for (int call = 0; call < 200; ++call) {
      const VEKIMatVisuManager_var held = PT::GetVisuManager();
      if (call == 0) seen[iThread] = held.Get();
    }
  });
  for (VEKIMatVisuManager* got : seen) EXPECT_EQ(got, manager);
  EXPECT_GE(ComponentRequestCount(kVEKMatVisuManager), before + 1);
  EXPECT_LE(ComponentRequestCount(kVEKMatVisuManager), before + kThreads);
  EXPECT_EQ(VEKRefCountOf(manager), 2u) << "ours and the held one, nothing lost or leaked";
}

// Refresh managers for the makings of the test below, one per thread, made
// before any test starts so that the one held does not change the
// live-object count.
class RefreshManagerPool : public testing::Environment {
 public:
  void SetUp() override {
    for (VEKFakeVisuRefreshManager*& made : managers) made = new VEKFakeVisuRefreshManager;
  }
  void TearDown() override {
    for (VEKFakeVisuRefreshManager* made : managers) made->Release();
  }
  static VEKFakeVisuRefreshManager* managers[kThreads];
};
VEKFakeVisuRefreshManager* RefreshManagerPool::managers[kThreads] = {};
testing::Environment* const gPool = testing::AddGlobalTestEnvironment(new RefreshManagerPool);

// Each making gives another object: all threads are handed the same one, and
// every other one made is released before the calls return.
TEST(VEKMaterialHeldManagerThreadTest, FirstCallsAtOnceReleaseEveryManagerButTheHeldOne) {
  std::atomic<int> makings{0};
  const ScopedComponentFactory registered(kVEKMatVisuRefreshManager, [&makings] {
    VEKFakeVisuRefreshManager* const made = RefreshManagerPool::managers[makings++ % kThreads];
    made->AddRef();
    return static_cast<VEKBaseUnknown*>(made);
  });
  std::vector<VEKIMatVisuRefreshManager_var> seen(kThreads);
  RunTogether([&seen](int iThread) { seen[iThread] = PT::GetVisuRefreshManager(); });
  ASSERT_TRUE(seen[0]);
  for (const VEKIMatVisuRefreshManager_var& got : seen) EXPECT_EQ(got, seen[0].Get());
  ASSERT_LE(makings.load(), kThreads);
  for (VEKFakeVisuRefreshManager* made : RefreshManagerPool::managers) {
    if (made == seen[0].Get())
      EXPECT_EQ(VEKRefCountOf(made), 2u + kThreads) << "the pool's, the held one, the threads'";
    else
      EXPECT_EQ(VEKRefCountOf(made), 1u) << "a manager made and not held was not released";
  }
}

TEST(VEKMaterialHeldManagerThreadTest, FailedFirstCallsAtOnceEachRetryThenOneFillingWins) {
  VEKFakeVisuRefreshManager* const manager = VEKHeldManagersEnvironment::refreshManager;
  manager->transactionOpen = 3;
  const std::size_t before = ComponentRequestCount(kVEKMatVisuRefreshManager);
  std::atomic<int> answeredZero{0};
  RunTogether([&answeredZero](int) {
    if (PT::IsInMatTransaction() == 0) ++answeredZero;
  });
  EXPECT_EQ(answeredZero.load(), kThreads);
  EXPECT_EQ(ComponentRequestCount(kVEKMatVisuRefreshManager), before + kThreads);

  const ScopedComponentFactory registered(kVEKMatVisuRefreshManager, VEKHandOut(manager));
  std::atomic<int> answeredThree{0};
  RunTogether([&answeredThree](int) {
    for (int call = 0; call < 200; ++call)
      if (PT::IsInMatTransaction() == 3) ++answeredThree;
  });
  EXPECT_EQ(answeredThree.load(), kThreads * 200);
  EXPECT_GE(ComponentRequestCount(kVEKMatVisuRefreshManager), before + kThreads + 1);
  EXPECT_LE(ComponentRequestCount(kVEKMatVisuRefreshManager), before + 2 * kThreads);
  EXPECT_EQ(VEKRefCountOf(manager), 2u);
}

}  // namespace
