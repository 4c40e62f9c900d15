// Reference counting and weak references used from several threads at once.
// Meant to run clean under ThreadSanitizer and AddressSanitizer.
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <VEKSystem/VEKBaseUnknown_var.h>
#include <VEKSystem/VEKObject.h>
#include <VEKSystem/VEKSysWeakRef.h>
#include <VEKSystem/VEKSystemRegistration.h>

#include "support/VEKSystemFakes.h"

namespace {

// Spins until iGo is set, so that the threads start their work together.
void AwaitStart(const std::atomic<bool>& iGo) {
  while (!iGo.load(std::memory_order_acquire)) std::this_thread::yield();
}

TEST(VEKSystemConcurrency, ReferenceStormOnOneObjectLeavesItsCountExact) {
  constexpr int kThreads = 8;
  constexpr int kRounds = 20000;
  std::atomic<int> destroyed{0};
  std::atomic<int> wrongResolutions{0};
  VEKFakeAlias* shared = new VEKFakeAlias("storm", &destroyed);
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      AwaitStart(go);
      for (int round = 0; round < kRounds; ++round) {
        // The first round of every thread races to create the weak control.
        if (round % 64 == 0) {
          VEKSysWeakRef* weak = shared->GetComponentWeakRef();
          VEKBaseUnknown* resolved = weak != nullptr ? weak->GetComponent() : nullptr;
          if (resolved != shared) wrongResolutions.fetch_add(1);
          if (resolved != nullptr) resolved->Release();
          if (weak != nullptr) weak->Release();
        }
        shared->AddRef();
        {
          VEKBaseUnknown_var handle(shared);
          VEKIAlias_var alias(handle);
          VEKBaseUnknown_var copy = handle;
        }
        shared->Release();
      }
    });
  }
  go.store(true, std::memory_order_release);
  for (std::thread& thread : threads) thread.join();

  EXPECT_EQ(wrongResolutions.load(), 0);
  EXPECT_EQ(destroyed.load(), 0);
  EXPECT_EQ(VEKRefCountOf(shared), 1u);
  shared->Release();
  EXPECT_EQ(destroyed.load(), 1);
}

TEST(VEKSystemConcurrency, WeakReferenceRacingTheLastReleaseSeesALiveObjectOrNull) {
  constexpr int kIterations = 200;
  constexpr int kResolvers = 2;
  for (int iteration = 0; iteration < kIterations; ++iteration) {
    std::atomic<int> destroyed{0};
    std::atomic<int> badReads{0};
    VEKFakeAlias* component = new VEKFakeAlias("racing", &destroyed);
    VEKSysWeakRef* weak = component->GetComponentWeakRef();
    ASSERT_NE(weak, nullptr);
    std::atomic<bool> go{false};
    std::vector<std::thread> resolvers;
    for (int r = 0; r < kResolvers; ++r) {
      resolvers.emplace_back([&] {
        AwaitStart(go);
        // Whatever resolves must be whole: its alias is read through a query.
        while (VEKBaseUnknown* resolved = weak->GetComponent()) {
          if (VEKAliasOf(resolved) != "racing") badReads.fetch_add(1);
          resolved->Release();
        }
      });
    }
    go.store(true, std::memory_order_release);
    component->Release();
    for (std::thread& resolver : resolvers) resolver.join();

    ASSERT_EQ(destroyed.load(), 1) << "iteration " << iteration;
    ASSERT_EQ(badReads.load(), 0) << "iteration " << iteration;
    EXPECT_EQ(weak->GetComponent(), nullptr);
    weak->Release();
  }
}

// What a late type's name keeps of the dictionary (the identifiers it holds,
// the entry last found) is read by many threads while another one registers
// and removes an implementation for that late type: every query gives the
// answer of a dictionary before or after a change, never a stale one once
// the change is over.
TEST(VEKSystemConcurrency, QueriesOfALateTypeRaceItsRegistrations) {
  constexpr const char* kLateType = "VEKSystemConcurrencyTest_Racing";
  constexpr int kThreads = 6;
  constexpr int kRounds = 4000;
  const auto make = [] { return new VEKFakeAlias("racing"); };
  std::atomic<bool> go{false};
  std::atomic<bool> stop{false};
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      AwaitStart(go);
      for (int round = 0; round < kRounds && !stop.load(std::memory_order_relaxed); ++round) {
        // Every object is new; half the threads also ask it for its identity.
        const VEKBaseUnknown_var object(new VEKObject(kLateType, nullptr), VEKAdoptRef);
        const std::string alias = VEKAliasOf(object.Get());
        if (alias != "racing" && alias != "<no alias>") wrong.fetch_add(1);
        if (t % 2 == 0) continue;
        void* out = &out;
        const HRESULT missing = object->QueryInterface(IID_VEKBaseUnknown, &out);
        if (missing != S_OK || out != object.Get()) wrong.fetch_add(1);
        if (out != nullptr && missing == S_OK) static_cast<VEKBaseUnknown*>(out)->Release();
      }
    });
  }
  go.store(true, std::memory_order_release);
  for (int change = 0; change < 200; ++change) {
    const VEKSystemRegistration::ScopedImplementation registered(kLateType, IID_VEKIAlias, make);
    std::this_thread::yield();
  }
  stop.store(true, std::memory_order_relaxed);
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong.load(), 0);
  // The last removal is seen by every object of the late type, old or new.
  const VEKBaseUnknown_var after(new VEKObject(kLateType, nullptr), VEKAdoptRef);
  EXPECT_EQ(VEKAliasOf(after.Get()), "<no alias>");
  {
    const VEKSystemRegistration::ScopedImplementation registered(kLateType, IID_VEKIAlias, make);
    EXPECT_EQ(VEKAliasOf(after.Get()), "racing");
  }
  EXPECT_EQ(VEKAliasOf(after.Get()), "<no alias>");
}

// Late-type names interned from several threads at once, enough of them to
// make the platform's table grow while others read it: one name, one text,
// whichever thread made it first.
TEST(VEKSystemConcurrency, LateTypeNamesInternedAtOnceAreOnePerName) {
  constexpr int kThreads = 4;
  constexpr int kNames = 600;
  std::vector<std::vector<const char*>> seen(kThreads, std::vector<const char*>(kNames));
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      AwaitStart(go);
      for (int i = 0; i < kNames; ++i) {
        // Each thread walks the names from another place.
        const int n = (i + t * kNames / kThreads) % kNames;
        const std::string name = "VEKSystemConcurrencyTest_Interned_" + std::to_string(n);
        const VEKBaseUnknown_var object(new VEKObject(name.c_str(), nullptr), VEKAdoptRef);
        seen[t][n] = static_cast<VEKObject*>(object.Get())->GetLateType();
      }
    });
  }
  go.store(true, std::memory_order_release);
  for (std::thread& thread : threads) thread.join();
  for (int n = 0; n < kNames; ++n) {
    EXPECT_EQ(std::string(seen[0][n]), "VEKSystemConcurrencyTest_Interned_" + std::to_string(n));
    for (int t = 1; t < kThreads; ++t) EXPECT_EQ(seen[t][n], seen[0][n]) << n;
  }
}

}  // namespace
