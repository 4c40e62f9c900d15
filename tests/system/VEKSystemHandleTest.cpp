// Handles, interface queries and weak references of the base object.
#include <atomic>
#include <functional>
#include <utility>

#include <gtest/gtest.h>

#include <VEKSystem/VEKBaseUnknown.h>
#include <VEKSystem/VEKBaseUnknown_var.h>
#include <VEKSystem/VEKError.h>
#include <VEKSystem/VEKIAlias.h>
#include <VEKSystem/VEKOmxQI.h>
#include <VEKSystem/VEKSysWeakRef.h>

#include "support/VEKSystemFakes.h"

namespace {

TEST(VEKSystemHandle, CopyAssignAndMoveEachHoldExactlyTheirOwnReference) {
  std::atomic<int> destroyed{0};
  VEKFakeAlias* raw = new VEKFakeAlias("held", &destroyed);
  {
    VEKBaseUnknown_var first(raw);
    VEKBaseUnknown_var copy(first);
    EXPECT_EQ(VEKRefCountOf(raw), 3u);

    VEKBaseUnknown_var assigned;
    assigned = copy;
    EXPECT_EQ(VEKRefCountOf(raw), 4u);

    VEKBaseUnknown_var moved(std::move(copy));
    EXPECT_EQ(copy, nullptr);
    EXPECT_EQ(moved, raw);
    EXPECT_EQ(VEKRefCountOf(raw), 4u);

    first = std::move(moved);
    EXPECT_EQ(moved, nullptr);
    EXPECT_EQ(VEKRefCountOf(raw), 3u);
  }
  EXPECT_EQ(VEKRefCountOf(raw), 1u);
  raw->Release();
  EXPECT_EQ(destroyed.load(), 1);
}

TEST(VEKSystemHandle, AdoptingTakesOverTheFirstReferenceOfANewObject) {
  std::atomic<int> destroyed{0};
  {
    VEKBaseUnknown_var untyped(new VEKFakeAlias("untyped", &destroyed), VEKAdoptRef);
    EXPECT_EQ(VEKRefCountOf(untyped.Get()), 1u);
    VEKTypedVar<VEKFakeAlias> typed(new VEKFakeAlias("typed", &destroyed), VEKAdoptRef);
    EXPECT_EQ(VEKRefCountOf(typed.Get()), 1u);
    const VEKBaseUnknown_var none(nullptr, VEKAdoptRef);
    EXPECT_EQ(none, nullptr);
  }
  EXPECT_EQ(destroyed.load(), 2);
}

TEST(VEKSystemHandle, SelfAssignmentOfTheLastReferenceKeepsTheObject) {
  std::atomic<int> destroyed{0};
  VEKBaseUnknown_var handle(new VEKFakeAlias("alone", &destroyed), VEKAdoptRef);
  VEKBaseUnknown_var& sameHandle = handle;
  handle = sameHandle;
  handle = sameHandle.Get();
  handle = std::move(sameHandle);
  EXPECT_EQ(destroyed.load(), 0);
  ASSERT_TRUE(handle);
  EXPECT_EQ(VEKRefCountOf(handle.Get()), 1u);
  EXPECT_EQ(VEKAliasOf(handle.Get()), "alone");
}

TEST(VEKSystemHandle, ReassignmentReleasesTheObjectHeldBefore) {
  std::atomic<int> destroyedFirst{0};
  std::atomic<int> destroyedSecond{0};
  VEKBaseUnknown_var handle(new VEKFakeAlias("first", &destroyedFirst), VEKAdoptRef);
  handle = VEKBaseUnknown_var(new VEKFakeAlias("second", &destroyedSecond), VEKAdoptRef);
  EXPECT_EQ(destroyedFirst.load(), 1);
  EXPECT_EQ(VEKAliasOf(handle.Get()), "second");
  handle = nullptr;
  EXPECT_EQ(destroyedSecond.load(), 1);
}

TEST(VEKSystemHandle, TypedHandleCastsToTheInterfaceOrBecomesNull) {
  VEKBaseUnknown_var plain(new VEKBaseUnknown, VEKAdoptRef);
  VEKBaseUnknown_var component(new VEKFakeAlias("cast"), VEKAdoptRef);

  VEKIAlias_var alias(component);
  ASSERT_TRUE(alias);
  EXPECT_EQ(alias, component.Get());
  EXPECT_EQ(alias->GetAliasText(), VEKUnicodeString("cast"));
  EXPECT_EQ(VEKRefCountOf(component.Get()), 2u);

  // Casting to an object that lacks the interface drops the previous one.
  alias.__CastTo(plain.Get());
  EXPECT_FALSE(alias);
  EXPECT_EQ(VEKRefCountOf(component.Get()), 1u);
  EXPECT_EQ(VEKRefCountOf(plain.Get()), 1u);

  VEKIAlias_var fromPlain(plain);
  EXPECT_EQ(fromPlain, nullptr);
  alias.__CastTo(nullptr);
  EXPECT_EQ(alias, nullptr);
}

TEST(VEKSystemHandle, CastingATypedHandleOntoItsOwnLastReferenceKeepsTheObject) {
  std::atomic<int> destroyed{0};
  VEKIAlias_var alias;
  alias = VEKBaseUnknown_var(new VEKFakeAlias("self", &destroyed), VEKAdoptRef);
  ASSERT_TRUE(alias);
  alias.__CastTo(alias.Get());
  ASSERT_TRUE(alias);
  EXPECT_EQ(destroyed.load(), 0);
  EXPECT_EQ(VEKRefCountOf(alias.Get()), 1u);
  EXPECT_EQ(alias->GetAliasText(), VEKUnicodeString("self"));
}

TEST(VEKSystemHandle, UsingANullHandleThrowsTheNullHandleError) {
  const VEKBaseUnknown_var base;
  const VEKIAlias_var alias;
  const struct {
    const char* name;
    std::function<void()> use;
  } kUses[] = {
      {"base ->", [&] { base->AddRef(); }},
      {"base *", [&] { (*base).AddRef(); }},
      {"typed ->", [&] { alias->GetAliasText(); }},
      {"typed *", [&] { (*alias).GetAliasText(); }},
  };
  for (const auto& use : kUses) {
    SCOPED_TRACE(use.name);
    EXPECT_THROW(use.use(), VEKNullVarError);
  }
  EXPECT_TRUE(base == alias);
  EXPECT_TRUE(base == nullptr);
}

TEST(VEKSystemQueryInterface, AnswersOneReferenceOrNullWithTheFailure) {
  VEKBaseUnknown_var plain(new VEKBaseUnknown, VEKAdoptRef);
  VEKBaseUnknown_var component(new VEKFakeAlias("queried"), VEKAdoptRef);
  using Query = std::function<HRESULT(VEKBaseUnknown*, void**)>;
  const auto byId = [](const IID& iIID) -> Query {
    return [&iIID](VEKBaseUnknown* iObject, void** oPPV) {
      return iObject->QueryInterface(iIID, oPPV);
    };
  };
  const auto byName = [](const char* iName) -> Query {
    return [iName](VEKBaseUnknown* iObject, void** oPPV) {
      return iObject->QueryInterface(iName, oPPV);
    };
  };
  const struct {
    const char* name;
    VEKBaseUnknown* object;
    Query query;
    HRESULT expected;
  } kCases[] = {
      {"alias by id", component.Get(), byId(IID_VEKIAlias), S_OK},
      {"IUnknown", component.Get(), byId(IID_IUnknown), S_OK},
      {"base interface", component.Get(), byId(IID_VEKBaseUnknown), S_OK},
      {"alias by name", component.Get(), byName("VEKIAlias"), S_OK},
      {"missing by id", plain.Get(), byId(IID_VEKIAlias), E_NOINTERFACE},
      {"missing by name", plain.Get(), byName("VEKIAlias"), E_NOINTERFACE},
      {"unknown name", component.Get(), byName("VEKINoSuchInterface"), E_NOINTERFACE},
      {"null name", component.Get(), byName(nullptr), E_NOINTERFACE},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    int garbage = 0;
    void* out = &garbage;
    EXPECT_EQ(test.query(test.object, &out), test.expected);
    if (test.expected == S_OK) {
      EXPECT_EQ(out, static_cast<void*>(test.object));
      EXPECT_EQ(VEKRefCountOf(test.object), 2u);
      static_cast<VEKBaseUnknown*>(out)->Release();
    } else {
      EXPECT_EQ(out, nullptr);
    }
    EXPECT_EQ(VEKRefCountOf(test.object), 1u);
  }
}

TEST(VEKSystemQueryInterface, OmxQIIsNullSafeAndGivesOneReference) {
  VEKBaseUnknown_var plain(new VEKBaseUnknown, VEKAdoptRef);
  VEKBaseUnknown_var component(new VEKFakeAlias("omx"), VEKAdoptRef);

  EXPECT_EQ(VEKOmxQI(nullptr, IID_VEKIAlias, 1), nullptr);
  EXPECT_EQ(VEKOmxQI(plain.Get(), IID_VEKIAlias, 1), nullptr);
  EXPECT_EQ(VEKRefCountOf(plain.Get()), 1u);

  VEKBaseUnknown* found = VEKOmxQI(component.Get(), IID_VEKIAlias, 1);
  EXPECT_EQ(found, component.Get());
  EXPECT_EQ(VEKRefCountOf(component.Get()), 2u);
  if (found != nullptr) found->Release();
}

TEST(VEKSystemWeakRef, ResolvesWhileTheComponentLivesAndAnswersNullAfterwards) {
  std::atomic<int> destroyed{0};
  VEKFakeAlias* raw = new VEKFakeAlias("weak", &destroyed);
  VEKSysWeakRef* outlivesIt = raw->GetComponentWeakRef();
  VEKSysWeakRef* endsFirst = raw->GetComponentWeakRef();
  ASSERT_NE(outlivesIt, nullptr);
  ASSERT_NE(endsFirst, nullptr);
  // Both are the object's weak control block, each ended by its own Release.
  EXPECT_EQ(outlivesIt, endsFirst);
  // Weak references hold no reference on their component.
  EXPECT_EQ(VEKRefCountOf(raw), 1u);

  VEKBaseUnknown* resolved = outlivesIt->GetComponent();
  EXPECT_EQ(resolved, raw);
  EXPECT_EQ(VEKRefCountOf(raw), 2u);
  if (resolved != nullptr) resolved->Release();

  endsFirst->Release();
  raw->Release();
  EXPECT_EQ(destroyed.load(), 1);
  EXPECT_EQ(outlivesIt->GetComponent(), nullptr);
  EXPECT_EQ(outlivesIt->GetComponent(), nullptr);
  outlivesIt->Release();
}

}  // namespace
