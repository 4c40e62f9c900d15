// The registration API: stacked registrations undone in any order, live-object
// counting, allocation failure and the fatal-error handler.
#include <algorithm>
#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include <VEKSystem/VEKBaseUnknown_var.h>
#include <VEKSystem/VEKFatalError.h>
#include <VEKSystem/VEKInstantiateComponent.h>
#include <VEKSystem/VEKMsgCatalog.h>
#include <VEKSystem/VEKNotification.h>
#include <VEKSystem/VEKObject.h>
#include <VEKSystem/VEKSysWeakRef.h>
#include <VEKSystem/VEKSystemRegistration.h>
#include <VEKSystem/VEKSystemTestKit.h>

#include "support/VEKSystemFakes.h"

namespace {

namespace kit = VEKSystemTestKit;
namespace reg = VEKSystemRegistration;

constexpr const char* kComponentName = "VEKSystemTestKitTest_Component";
constexpr const char* kLateType = "VEKSystemTestKitTest_LateType";
constexpr const char* kCatalog = "VEKSystemTestKitTest_Catalog";

// The lambda holds iText by value, so the factory can outlive the string it was built from. Each
// call makes a new fake whose alias is that text, which is how the tests tell which registration
// answered.
reg::ObjectFactory AliasFactory(const std::string& iText) {
  return [iText] { return new VEKFakeAlias(iText.c_str()); };
}

std::string ComponentInForce() {
  void* out = nullptr;
  if (FAILED(VEKInstantiateComponent(kComponentName, IID_VEKIAlias, &out))) return "<none>";
  auto* component = static_cast<VEKBaseUnknown*>(out);
  const std::string alias = VEKAliasOf(component);
  component->Release();
  return alias;
}

// VEKAdoptRef hands the reference from new to the smart variable, so the object is released on
// return, after the alias has been read. With no implementation registered the tests expect "<no
// alias>".
std::string ImplementationInForce() {
  const VEKBaseUnknown_var object(new VEKObject(kLateType, nullptr), VEKAdoptRef);
  return VEKAliasOf(object.Get());
}

// When no text is registered the message is the key itself, so "Key" is the expected answer
// without guards.
std::string CatalogTextInForce() {
  return VEKMsgCatalog::BuildMessage(kCatalog, "Key", nullptr, 0, VEKUnicodeString(), nullptr)
      .Text();
}

// One kind of stacked registration: how to install a guard holding iText and
// what is in force now.
struct GuardKind {
  const char* name;
  // The pointer to void lets one table hold three guard types. make_shared remembers the concrete
  // type, so reset() still runs the right guard's destructor.
  std::function<std::shared_ptr<void>(const std::string& iText)> install;
  std::function<std::string()> inForce;
  // What inForce gives once all three guards are gone: "base" for the implementation, the one kind
  // with a registration beneath its guards.
  std::string withoutGuards;
};

TEST(VEKSystemTestKit, GuardsUndoneInAnyOrderLeaveTheNewestRemainingInForce) {
  // A registration made before the guards, which they must give back.
  const reg::Token base =
      reg::RegisterImplementation(kLateType, IID_VEKIAlias, AliasFactory("base"));
  const GuardKind kKinds[] = {
      {"component factory",
       [](const std::string& iText) {
         return std::make_shared<reg::ScopedComponentFactory>(kComponentName, AliasFactory(iText));
       },
       ComponentInForce, "<none>"},
      {"implementation",
       [](const std::string& iText) {
         return std::make_shared<reg::ScopedImplementation>(kLateType, IID_VEKIAlias,
                                                            AliasFactory(iText));
       },
       ImplementationInForce, "base"},
      {"catalog text",
       [](const std::string& iText) {
         return std::make_shared<reg::ScopedCatalogText>(kCatalog, "Key", iText.c_str());
       },
       CatalogTextInForce, "Key"},
  };
  const std::array<std::string, 3> kTexts = {"first", "second", "third"};
  for (const GuardKind& kind : kKinds) {
    // next_permutation returns false after the last ordering, so the array must start sorted for
    // the loop to visit all six.
    std::array<int, 3> order = {0, 1, 2};
    do {
      SCOPED_TRACE(std::string(kind.name) + ", removed in order " + std::to_string(order[0]) +
                   std::to_string(order[1]) + std::to_string(order[2]));
      std::array<std::shared_ptr<void>, 3> guards;
      // Installing in index order makes the highest index the newest registration.
      for (std::size_t i = 0; i < guards.size(); ++i) guards[i] = kind.install(kTexts[i]);
      EXPECT_EQ(kind.inForce(), "third");
      for (const int removed : order) {
        guards[removed].reset();
        std::string expected = kind.withoutGuards;
        // Later guards overwrite earlier ones, so expected ends as the text of the newest guard
        // still held. For order 1, 2, 0 it is "third", then "first", then withoutGuards.
        for (std::size_t i = 0; i < guards.size(); ++i)
          if (guards[i]) expected = kTexts[i];
        EXPECT_EQ(kind.inForce(), expected) << "after removing " << kTexts[removed];
      }
    } while (std::next_permutation(order.begin(), order.end()));
  }
  reg::UnregisterImplementation(base);
  EXPECT_EQ(ImplementationInForce(), "<no alias>");
}

TEST(VEKSystemTestKit, RemovingATokenTwiceRemovesNothingElse) {
  const reg::Token older = reg::RegisterComponentFactory(kComponentName, AliasFactory("older"));
  const reg::Token newer = reg::RegisterComponentFactory(kComponentName, AliasFactory("newer"));
  reg::UnregisterComponentFactory(newer);
  reg::UnregisterComponentFactory(newer);
  reg::UnregisterComponentFactory(0);
  EXPECT_EQ(ComponentInForce(), "older");
  reg::UnregisterComponentFactory(older);
  EXPECT_EQ(ComponentInForce(), "<none>");
}

TEST(VEKSystemLiveObjects, CountsInAllAndPerClassUntilTheLastRelease) {
  // The total is compared with this baseline, so objects alive before the test don't matter. The
  // per-class checks are absolute and need no other fakes, notifications or weak references alive.
  const std::size_t all = kit::LiveObjectCount();
  // Declared outside the block so that it outlives the two fakes that are given its address.
  std::atomic<int> destroyed{0};
  {
    const VEKBaseUnknown_var first(new VEKFakeAlias("a", &destroyed), VEKAdoptRef);
    const VEKBaseUnknown_var second(new VEKFakeAlias("b", &destroyed), VEKAdoptRef);
    // Held by a raw pointer because it is released by hand below, while the copy lives on, to see
    // the class count fall from 2 to 1.
    VEKNotification* notification = new VEKNotification(7);
    // A copy is a new object with its own count, not a second handle.
    const VEKBaseUnknown_var copy(new VEKNotification(*notification), VEKAdoptRef);
    VEKSysWeakRef* weak = first->GetComponentWeakRef();

    // Two fakes, two notifications and one weak reference make the five.
    EXPECT_EQ(kit::LiveObjectCount(), all + 5);
    EXPECT_EQ(kit::LiveObjectCount("VEKFakeAlias"), 2u);
    EXPECT_EQ(kit::LiveObjectCount("VEKNotification"), 2u);
    EXPECT_EQ(kit::LiveObjectCount("VEKSysWeakRef"), 1u);
    EXPECT_EQ(kit::LiveObjectCount("VEKSystemTestKitTest_NoSuchClass"), 0u);
    // A null class name counts nothing; it doesn't stand for the total.
    EXPECT_EQ(kit::LiveObjectCount(nullptr), 0u);
    EXPECT_EQ(VEKRefCountOf(copy.Get()), 1u);

    notification->Release();
    EXPECT_EQ(kit::LiveObjectCount("VEKNotification"), 1u);
    weak->Release();
  }
  EXPECT_EQ(destroyed.load(), 2);
  EXPECT_EQ(kit::LiveObjectCount(), all);
  EXPECT_EQ(kit::LiveObjectCount("VEKFakeAlias"), 0u);
  EXPECT_EQ(kit::LiveObjectCount("VEKSysWeakRef"), 0u);
}

TEST(VEKSystemAllocationFailure, OnlyTheNthBaseObjectAllocationYieldsNull) {
  // Four allocations follow each arming, so even nth = 3 leaves one after the failure to show that
  // it happens once. With nth = 2 only made[1] is null.
  for (unsigned nth = 1; nth <= 3; ++nth) {
    SCOPED_TRACE("nth = " + std::to_string(nth));
    kit::FailNthAllocation(nth);
    std::array<VEKBaseUnknown*, 4> made{};
    for (VEKBaseUnknown*& object : made) object = new VEKBaseUnknown;
    for (unsigned i = 0; i < made.size(); ++i) {
      EXPECT_EQ(made[i] == nullptr, i + 1 == nth) << "allocation " << i + 1;
      if (made[i] != nullptr) made[i]->Release();
    }
  }
  kit::FailNthAllocation(2);
  // Zero cancels the pending failure; otherwise the second allocation below would be null.
  kit::FailNthAllocation(0);
  for (int i = 0; i < 3; ++i) {
    VEKBaseUnknown* object = new VEKBaseUnknown;
    EXPECT_NE(object, nullptr) << "allocation " << i + 1 << " after cancelling";
    if (object != nullptr) object->Release();
  }
}

// When the allocation yields null the constructor is skipped, so the live count stays put and the
// destroyed counter is never touched.
TEST(VEKSystemAllocationFailure, FailedAllocationConstructsNothing) {
  const std::size_t all = kit::LiveObjectCount();
  std::atomic<int> destroyed{0};
  kit::FailNthAllocation(1);
  VEKFakeAlias* alias = new VEKFakeAlias("never", &destroyed);
  EXPECT_EQ(alias, nullptr);
  EXPECT_EQ(kit::LiveObjectCount(), all);

  // Made before the failure is armed, so that the failure strikes the weak reference's allocation
  // instead. The next request succeeds, so a failed one leaves the component usable.
  const VEKBaseUnknown_var component(new VEKFakeAlias("weakless"), VEKAdoptRef);
  kit::FailNthAllocation(1);
  EXPECT_EQ(component->GetComponentWeakRef(), nullptr);
  VEKSysWeakRef* weak = component->GetComponentWeakRef();
  ASSERT_NE(weak, nullptr);
  weak->Release();
  EXPECT_EQ(destroyed.load(), 0);
}

// Holds copies of the texts, because the handler's pointers may not outlive the unwinding.
struct FatalErrorReport {
  std::string assertion;
  std::string file;
  int line;
};

// Throwing leaves VEKFatalError without returning to it. Null pointers become empty strings, since
// a std::string can't be built from null.
void ThrowReport(const char* iAssertion, const char* iFile, int iLine) {
  throw FatalErrorReport{iAssertion != nullptr ? iAssertion : "", iFile != nullptr ? iFile : "",
                         iLine};
}

// Its exception type differs from ThrowReport's, so a test can tell which of the two handlers ran.
void ThrowOuter(const char*, const char*, int) { throw std::runtime_error("outer"); }

// The handler in force, read by swapping a probe in and back.
VEKFatalErrorHandler HandlerInForce() {
  // Setting a handler returns the one it replaces, so ThrowOuter is in force until the next line
  // puts that one back.
  const VEKFatalErrorHandler current = kit::SetFatalErrorHandler(&ThrowOuter);
  kit::SetFatalErrorHandler(current);
  return current;
}

// The guards nest: the end of the inner one must bring back ThrowOuter, and the end of the outer
// one the original handler.
TEST(VEKSystemFatalError, ReplacedHandlerGetsTheReportAndMayUnwind) {
  const VEKFatalErrorHandler original = HandlerInForce();
  {
    kit::ScopedFatalErrorHandler outer(&ThrowOuter);
    {
      kit::ScopedFatalErrorHandler inner(&ThrowReport);
      // Every detail given reaches the replaced handler, in order.
      const struct {
        // Null details are skipped without a stray space, and with three nulls the parentheses go
        // too.
        const char* texts[3];
        const char* expected;
      } kReports[] = {
          {{nullptr, nullptr, nullptr}, "AssertionFailed:invariant holds"},
          {{"detail", nullptr, nullptr}, "AssertionFailed:invariant holds (detail)"},
          {{nullptr, "second", nullptr}, "AssertionFailed:invariant holds (second)"},
          {{"one", "two", "three"}, "AssertionFailed:invariant holds (one two three)"},
      };
      for (const auto& expected : kReports) {
        SCOPED_TRACE(expected.expected);
        try {
          VEKFatalError("AssertionFailed:invariant holds", expected.texts[0], expected.texts[1],
                        expected.texts[2], "where.cpp", 42);
          ADD_FAILURE() << "VEKFatalError returned";
        } catch (const FatalErrorReport& report) {
          EXPECT_EQ(report.assertion, expected.expected);
          EXPECT_EQ(report.file, "where.cpp");
          EXPECT_EQ(report.line, 42);
        }
      }
    }
    EXPECT_EQ(HandlerInForce(), &ThrowOuter);
    EXPECT_THROW(VEKFatalError("again", nullptr, nullptr, nullptr, "f.cpp", 1), std::runtime_error);
  }
  EXPECT_EQ(HandlerInForce(), original);
}

// Returns to VEKFatalError, which must then end the process itself.
void ReturnQuietly(const char*, const char*, int) {}

// Each EXPECT_DEATH statement runs in a child process, so the handler set in the second one never
// replaces this process's own.
TEST(VEKSystemFatalErrorDeathTest, DefaultHandlerReportsAndAbortsAndAReturningHandlerAborts) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(VEKFatalError("AssertionFailed:sky holds", nullptr, nullptr, nullptr, "sky.cpp", 7),
               "AssertionFailed:sky holds.*sky.cpp:7");
  EXPECT_DEATH(
      {
        kit::SetFatalErrorHandler(&ReturnQuietly);
        VEKFatalError("returned", nullptr, nullptr, nullptr, "ret.cpp", 3);
      },
      "");
}

}  // namespace
