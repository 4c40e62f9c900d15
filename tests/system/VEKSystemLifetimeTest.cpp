// Lifetime and allocation of base objects and registrations: over-aligned
// classes, a Release one too many, registrations that fail half-way and
// made objects whose query throws.
#include <chrono>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <VEKSystem/VEKBaseUnknown_var.h>
#include <VEKSystem/VEKIAlias.h>
#include <VEKSystem/VEKInstantiateComponent.h>
#include <VEKSystem/VEKObject.h>
#include <VEKSystem/internal/VEKRegistrationStack.h>
#include <VEKSystem/VEKSysWeakRef.h>
#include <VEKSystem/VEKSystemRegistration.h>
#include <VEKSystem/VEKSystemTestKit.h>

#include "support/VEKSystemFakes.h"

namespace {

namespace kit = VEKSystemTestKit;
namespace reg = VEKSystemRegistration;

// A base object with a member that needs a cache line of its own.
class AlignedObject : public VEKBaseUnknown {
 public:
  alignas(64) unsigned char line[64] = {};
};

TEST(VEKSystemAllocation, OverAlignedClassesGetAlignedBlocksAndStillFailSoftly) {
  std::vector<VEKBaseUnknown_var> held;
  for (int i = 0; i < 16; ++i) {
    auto* object = new AlignedObject;
    ASSERT_NE(object, nullptr);
    held.emplace_back(object, VEKAdoptRef);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(object) % 64, 0u) << "object " << i;
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(object->line) % 64, 0u) << "object " << i;
  }
  kit::FailNthAllocation(1);
  EXPECT_EQ(new AlignedObject, nullptr);
}

// The second Release of a caller that lost count. Called without virtual
// dispatch: sanitizer builds clear a destroyed object's virtual table pointer
// (and report the call themselves), while ordinary builds still reach the
// base object's Release through it.
#if defined(__GNUC__)
__attribute__((no_sanitize("vptr")))
#endif
void ReleaseAgain(VEKBaseUnknown* iObject) {
  iObject->VEKBaseUnknown::Release();
}

// Over-aligned classes are freed through another operator delete; their
// blocks are kept aside all the same.
TEST(VEKSystemRelease, AReleaseWithNoReferenceLeftIsAFatalError) {
  const kit::ScopedFatalErrorHandler handler(&VEKThrowFatalReport);
  const struct {
    const char* name;
    VEKBaseUnknown* (*make)();
  } kCases[] = {
      {"ordinary class", [] { return static_cast<VEKBaseUnknown*>(new VEKFakeAlias("twice")); }},
      {"over-aligned class", [] { return static_cast<VEKBaseUnknown*>(new AlignedObject); }},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    VEKBaseUnknown* const object = test.make();
    ASSERT_NE(object, nullptr);
    object->Release();
    try {
      ReleaseAgain(object);
      ADD_FAILURE() << "the second Release was accepted";
    } catch (const VEKFatalReport& report) {
      EXPECT_NE(report.assertion.find("reference count above zero"), std::string::npos)
          << report.assertion;
    }
  }
}

// A component whose destructor asks its own weak reference for it, as code
// run by a derived destructor on another thread could.
class SelfWatcher : public VEKFakeAlias {
 public:
  SelfWatcher() : VEKFakeAlias("watcher"), _weak(GetComponentWeakRef()) {}
  ~SelfWatcher() override {
    if (VEKBaseUnknown* revived = _weak->GetComponent()) {
      handedOut = true;
      revived->Release();
    }
    _weak->Release();
  }
  static bool handedOut;

 private:
  VEKSysWeakRef* _weak;
};
bool SelfWatcher::handedOut = false;

TEST(VEKSystemWeakRef, ADyingObjectIsNeverHandedOutAndOtherDeathsAreFatal) {
  // Through the last Release the weak reference answers null at once.
  SelfWatcher::handedOut = false;
  (new SelfWatcher)->Release();
  EXPECT_FALSE(SelfWatcher::handedOut);

  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto diesOnStack = [] { SelfWatcher onStack; };
  const auto diesByDelete = [] {
    VEKFakeAlias* object = new VEKFakeAlias("deleted");
    object->GetComponentWeakRef()->Release();
    delete object;
  };
  EXPECT_DEATH(diesOnStack(), "destroyed without its last Release");
  EXPECT_DEATH(diesByDelete(), "destroyed without its last Release");
  // Without a weak reference an object may still live on the stack.
  { const VEKFakeAlias plain("plain"); }
}

// A key whose copy or move throws when a countdown reaches zero, as an
// allocation would: each step of an Add that copies or moves the key.
struct FragileKey {
  static int countdown;  // 0: never throws
  int value;
  explicit FragileKey(int iValue) : value(iValue) {}
  FragileKey(const FragileKey& iOther) : value(iOther.value) { Step(); }
  FragileKey(FragileKey&& iOther) : value(iOther.value) { Step(); }
  FragileKey& operator=(const FragileKey&) = default;
  bool operator<(const FragileKey& iOther) const { return value < iOther.value; }
  static void Step() {
    if (countdown > 0 && --countdown == 0) throw std::runtime_error("no room for the key");
  }
};
int FragileKey::countdown = 0;

TEST(VEKRegistrationStack, AnAddThatThrowsLeavesNothingInForce) {
  VEKRegistrationStack<FragileKey, std::string, std::less<FragileKey>> table;
  const auto kept = table.Add(FragileKey(1), "kept");
  int failures = 0;
  for (int step = 1; step <= 6; ++step) {
    SCOPED_TRACE("failing key copy " + std::to_string(step));
    for (const int key : {1, 2}) {
      SCOPED_TRACE("key " + std::to_string(key));
      FragileKey probe(key);
      FragileKey::countdown = step;
      try {
        const auto token = table.Add(probe, "added");
        FragileKey::countdown = 0;
        // Entered in full: its token takes it out again.
        EXPECT_EQ(table.Find(FragileKey(key)).value_or("<none>"), "added");
        EXPECT_EQ(table.Remove(token).value_or("<none>"), "added");
      } catch (const std::runtime_error&) {
        FragileKey::countdown = 0;
        ++failures;
      }
      EXPECT_EQ(table.Find(FragileKey(key)).value_or("<none>"), key == 1 ? "kept" : "<none>");
    }
  }
  EXPECT_GT(failures, 0);
  EXPECT_EQ(table.Remove(kept).value_or("<none>"), "kept");
  EXPECT_FALSE(table.Find(FragileKey(1)).has_value());
}

// An object whose every query throws.
class ThrowingQuery : public VEKBaseUnknown {
 public:
  using VEKBaseUnknown::QueryInterface;
  HRESULT QueryInterface(const IID&, void**) override { throw std::runtime_error("query"); }
};

TEST(VEKSystemTestKitImplementation, AMadeObjectWhoseQueryThrowsIsReleased) {
  constexpr const char* kLateType = "VEKSystemLifetimeTest_ThrowingQuery";
  const reg::ScopedImplementation implementation(kLateType, IID_VEKIAlias,
                                                 [] { return new ThrowingQuery; });
  const VEKBaseUnknown_var owner(new VEKObject(kLateType, nullptr), VEKAdoptRef);
  const std::size_t before = kit::LiveObjectCount();
  void* found = nullptr;
  EXPECT_THROW(owner->QueryInterface(IID_VEKIAlias, &found), std::runtime_error);
  EXPECT_EQ(kit::LiveObjectCount(), before);
}

// Removing a registration while its factory runs waits for the call, so the
// factory (and what it captured) is never used after its registration left.
TEST(VEKSystemRegistrationLifetime, RemovingARegistrationWaitsForItsCallsInFlight) {
  constexpr const char* kName = "VEKSystemLifetimeTest_Slow";
  const struct {
    const char* name;
    std::function<reg::Token(reg::ObjectFactory)> add;
    std::function<void(reg::Token)> remove;
    std::function<void()> call;
  } kKinds[] = {
      {"component factory",
       [&](reg::ObjectFactory iFactory) {
         return reg::RegisterComponentFactory(kName, std::move(iFactory));
       },
       &reg::UnregisterComponentFactory,
       [&] {
         void* out = nullptr;
         if (SUCCEEDED(VEKInstantiateComponent(kName, IID_VEKIAlias, &out)))
           static_cast<VEKBaseUnknown*>(out)->Release();
       }},
      {"implementation",
       [&](reg::ObjectFactory iFactory) {
         return reg::RegisterImplementation(kName, IID_VEKIAlias, std::move(iFactory));
       },
       &reg::UnregisterImplementation,
       [&] { VEKAliasOf(VEKBaseUnknown_var(new VEKObject(kName, nullptr), VEKAdoptRef).Get()); }},
  };
  for (const auto& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    std::atomic<bool> entered{false};
    std::atomic<bool> finish{false};
    std::atomic<bool> removed{false};
    const reg::Token token = kind.add([&]() -> VEKBaseUnknown* {
      entered.store(true);
      while (!finish.load()) std::this_thread::yield();
      return new VEKFakeAlias("slow");
    });
    std::thread caller(kind.call);
    while (!entered.load()) std::this_thread::yield();
    std::thread remover([&] {
      kind.remove(token);
      removed.store(true);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(removed.load()) << "the registration left while its factory was running";
    finish.store(true);
    caller.join();
    remover.join();
    EXPECT_TRUE(removed.load());
  }
}

}  // namespace
