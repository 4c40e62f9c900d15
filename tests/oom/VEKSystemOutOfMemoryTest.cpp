// How the platform answers when making an object runs out of memory: a query
// through the interface dictionary and a component made by name tell "no
// memory" (E_OUTOFMEMORY) from "nothing to make", and never let
// std::bad_alloc through.
#include <functional>
#include <memory>
#include <new>

#include <gtest/gtest.h>

#include <VEKSystem/VEKInstantiateComponent.h>
#include <VEKSystem/VEKObject.h>
#include <VEKSystem/VEKSystemRegistration.h>
#include <VEKSystem/VEKSystemTestKit.h>

#include "support/VEKSystemFakes.h"

namespace {

const char kLateType[] = "VEKOomLateType";

struct Case {
  const char* name;
  // Makes the implementation, or null; null means none is registered.
  VEKSystemRegistration::ObjectFactory factory;
  // The base-object allocation that fails after the object to ask is made
  // (0: none).
  unsigned failing;
  HRESULT expected;
};

const Case kCases[] = {
    {"made", [] { return static_cast<VEKBaseUnknown*>(new VEKFakeAlias); }, 0, S_OK},
    {"nothing registered", nullptr, 0, E_NOINTERFACE},
    {"the factory makes nothing", [] { return static_cast<VEKBaseUnknown*>(nullptr); }, 0,
     E_NOINTERFACE},
    {"no memory for the implementation",
     [] { return static_cast<VEKBaseUnknown*>(new VEKFakeAlias); }, 1, E_OUTOFMEMORY},
    {"the factory throws std::bad_alloc", []() -> VEKBaseUnknown* { throw std::bad_alloc(); }, 0,
     E_OUTOFMEMORY},
};

TEST(VEKSystemOutOfMemory, DictionaryQueryTellsNoMemoryFromNothingToMake) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<VEKSystemRegistration::ScopedImplementation> registration;
    if (c.factory)
      registration = std::make_unique<VEKSystemRegistration::ScopedImplementation>(
          kLateType, IID_VEKIAlias, c.factory);
    const VEKBaseUnknown_var named(new VEKObject(kLateType, nullptr), VEKAdoptRef);
    ASSERT_TRUE(named);
    void* found = &found;
    VEKSystemTestKit::FailNthAllocation(c.failing);
    const HRESULT rc = named->QueryInterface(IID_VEKIAlias, &found);
    VEKSystemTestKit::FailNthAllocation(0);
    EXPECT_EQ(rc, c.expected);
    if (SUCCEEDED(rc)) {
      ASSERT_NE(found, nullptr);
      static_cast<VEKBaseUnknown*>(found)->Release();
    } else {
      EXPECT_EQ(found, nullptr);
    }
  }
}

TEST(VEKSystemOutOfMemory, QueryAfterAFailureElsewhereIsNotOutOfMemory) {
  // A failed allocation before the query is no answer of the query.
  VEKSystemTestKit::FailNthAllocation(1);
  EXPECT_EQ(new VEKFakeAlias, nullptr);
  const VEKBaseUnknown_var named(new VEKObject(kLateType, nullptr), VEKAdoptRef);
  void* found = nullptr;
  EXPECT_EQ(named->QueryInterface(IID_VEKIAlias, &found), E_NOINTERFACE);
}

TEST(VEKSystemOutOfMemory, ComponentWhoseMakingThrowsIsOutOfMemory) {
  const VEKSystemRegistration::ScopedComponentFactory factory(
      "VEKOomComponent", []() -> VEKBaseUnknown* { throw std::bad_alloc(); });
  void* made = &made;
  EXPECT_EQ(VEKInstantiateComponent("VEKOomComponent", IID_VEKIAlias, &made), E_OUTOFMEMORY);
  EXPECT_EQ(made, &made) << "the out-pointer is left untouched";
}

}  // namespace
