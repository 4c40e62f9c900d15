// Removing a registration while its code runs: from inside that code on the
// same thread (a fatal error naming the registration, not a wait for ever),
// and from another thread (a wait that blocks instead of burning the CPU, and
// ends when the call leaves).
#include <atomic>
#include <chrono>
#include <ctime>
#include <future>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <VEKSystem/VEKBaseUnknown.h>
#include <VEKSystem/VEKIAlias.h>
#include <VEKSystem/VEKInstantiateComponent.h>
#include <VEKSystem/VEKObject.h>
#include <VEKSystem/VEKSystemRegistration.h>

namespace {

namespace reg = VEKSystemRegistration;

// The token a self-removing registration removes, set once it is known.
std::atomic<reg::Token> gSelfToken{0};

// Makes the component iName whose factory removes its own registration.
void MakeSelfRemovingComponent() {
  gSelfToken = reg::RegisterComponentFactory("VEKTestSelfRemovingComponent", []() {
    reg::UnregisterComponentFactory(gSelfToken);
    return static_cast<VEKBaseUnknown*>(nullptr);
  });
  void* made = nullptr;
  VEKInstantiateComponent("VEKTestSelfRemovingComponent", IID_VEKIAlias, &made);
}

// Queries a late type whose implementation maker removes its own
// registration.
void QuerySelfRemovingImplementation() {
  gSelfToken = reg::RegisterImplementation("VEKTestSelfRemovingLateType", IID_VEKIAlias, []() {
    reg::UnregisterImplementation(gSelfToken);
    return static_cast<VEKBaseUnknown*>(nullptr);
  });
  VEKObject* object = new VEKObject("VEKTestSelfRemovingLateType", nullptr);
  void* found = nullptr;
  object->QueryInterface(IID_VEKIAlias, &found);
  object->Release();
}

TEST(VEKSystemRegistrationWaitDeathTest, CodeRemovingItsOwnRegistrationIsAFatalErrorNamingIt) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const struct {
    const char* what;
    void (*run)();
    const char* report;
  } cases[] = {
      {"component factory", &MakeSelfRemovingComponent,
       "component factory VEKTestSelfRemovingComponent removed from inside its own call"},
      {"implementation maker", &QuerySelfRemovingImplementation,
       "implementation for late type VEKTestSelfRemovingLateType removed from inside its own"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_DEATH(c.run(), c.report);
  }
}

double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// A removal waiting for a slow factory on another thread sleeps until the
// factory returns, and only then returns itself.
TEST(VEKSystemRegistrationWait, RemovalWaitingForASlowFactoryBlocksUntilItLeaves) {
  constexpr auto kFactoryTime = std::chrono::milliseconds(600);
  std::promise<void> entered;
  std::atomic<bool> factoryDone{false};
  const reg::Token token =
      reg::RegisterComponentFactory("VEKTestSlowComponent", [&]() -> VEKBaseUnknown* {
        entered.set_value();
        std::this_thread::sleep_for(kFactoryTime);
        factoryDone = true;
        return nullptr;
      });
  std::thread caller([] {
    void* made = nullptr;
    EXPECT_EQ(E_FAIL, VEKInstantiateComponent("VEKTestSlowComponent", IID_VEKIAlias, &made));
  });
  entered.get_future().wait();

  const auto wallBefore = std::chrono::steady_clock::now();
  const double cpuBefore = ThreadCpuSeconds();
  reg::UnregisterComponentFactory(token);
  const double cpu = ThreadCpuSeconds() - cpuBefore;
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
  caller.join();

  EXPECT_TRUE(factoryDone) << "the removal returned while its factory was still running";
  EXPECT_GT(wall, 0.1);
  // A spinning wait burns about as much CPU as it waits; a blocked one
  // almost none.
  EXPECT_LT(cpu, wall / 10) << "the removal used " << cpu << " s of CPU while waiting " << wall
                            << " s";
}

// More threads at once than there are stripes of their own: those that share
// count beside the owners without losing a count, so that the live-object
// count comes back exact and a removal afterwards finds no call in flight.
TEST(VEKSystemRegistrationWait, ThreadsBeyondTheOwnedStripesCountExactly) {
  constexpr int kThreads = 96;
  constexpr int kRounds = 2000;
  const std::size_t liveBefore = VEKLiveObjectCount();
  const reg::Token token = reg::RegisterComponentFactory(
      "VEKTestManyThreadsComponent", []() -> VEKBaseUnknown* { return new VEKBaseUnknown; });
  std::atomic<int> started{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&] {
      ++started;
      while (started.load() < kThreads) std::this_thread::yield();
      for (int i = 0; i < kRounds; ++i) {
        void* made = nullptr;
        if (VEKInstantiateComponent("VEKTestManyThreadsComponent", IID_IUnknown, &made) == S_OK)
          static_cast<VEKBaseUnknown*>(made)->Release();
      }
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(liveBefore, VEKLiveObjectCount());
  reg::UnregisterComponentFactory(token);  // hangs if a call's count was lost
}

}  // namespace
