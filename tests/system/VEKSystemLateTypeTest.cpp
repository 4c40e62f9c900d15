// Late types and components: VEKObject reaching the implementations of the
// interface dictionary (entered at load or registered at run time) and
// components made by name.
#include <atomic>
#include <cstring>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include <VEKSystem/VEKBaseUnknown_var.h>
#include <VEKSystem/VEKFillDictionary.h>
#include <VEKSystem/VEKIAlias.h>
#include <VEKSystem/VEKInstantiateComponent.h>
#include <VEKSystem/VEKMetaClass.h>
#include <VEKSystem/VEKObject.h>
#include <VEKSystem/VEKOmxQI.h>
#include <VEKSystem/VEKSystemRegistration.h>
#include <VEKSystem/VEKSystemTestKit.h>

#include "support/VEKSystemFakes.h"

constexpr const char* kLoadTimeLateType = "VEKSystemLateTypeTest_LoadTime";

// The extension that gives objects of kLoadTimeLateType their alias. Outside
// the anonymous namespace: its class operations are not all used here.
class VEKSystemTestAliasExtension : public VEKIAlias {
  VEK_DECLARE_CLASS_OPERATIONS(VEKSystemTestAliasExtension)
 public:
  VEKUnicodeString GetAliasText() const override { return "load-time alias"; }
};

VEK_IMPLEMENT_CLASS(VEKSystemTestAliasExtension, VEKIAlias, VEKClassKindDataExtension,
                    kLoadTimeLateType, "VEKSystemTests")

namespace {

VEKBaseUnknown* CreateAliasExtension() { return new VEKSystemTestAliasExtension; }

IUnknown* CreateAliasForLoadTimeType(VEKBaseUnknown* iOwner, VEKBaseUnknown* iOuter) {
  return ToCreateBOA(iOwner, iOuter, VEKSystemTestAliasExtension::MetaObject(), IID_VEKIAlias,
                     &CreateAliasExtension);
}

const VEKFillDictionary gAliasForLoadTimeType(VEKSystemTestAliasExtension::MetaObject(),
                                              VEKIAlias::MetaObject(), &CreateAliasForLoadTimeType,
                                              nullptr, 1);

// Answers VEKIAlias, which its class implements, with another object: what
// its maker made must be handed on through its own query.
class RedirectingAlias : public VEKFakeAlias {
 public:
  RedirectingAlias() : VEKFakeAlias("not the answer") {}
  HRESULT QueryInterface(const IID& iIID, void** oPPV) override {
    if (oPPV == nullptr || iIID != IID_VEKIAlias) return VEKFakeAlias::QueryInterface(iIID, oPPV);
    *oPPV = static_cast<VEKBaseUnknown*>(new VEKFakeAlias("redirected alias"));
    return S_OK;
  }
};

HRESULT QueryAlias(const VEKBaseUnknown_var& iObject, void** oPPV) {
  return iObject->QueryInterface(IID_VEKIAlias, oPPV);
}

TEST(VEKSystemLateType, ObjectReachesTheImplementationEnteredAtLoad) {
  VEKBaseUnknown_var object(new VEKObject(kLoadTimeLateType, "sample"), VEKAdoptRef);
  const VEKIAlias_var alias(object);
  ASSERT_TRUE(alias);
  EXPECT_EQ(alias->GetAliasText(), VEKUnicodeString("load-time alias"));
  EXPECT_STREQ(alias->IsA(), "VEKSystemTestAliasExtension");
  EXPECT_EQ(alias->GetImpl(), object.Get());
  EXPECT_TRUE(alias->IsEqual(object.Get()));

  VEKBaseUnknown* throughOmx = VEKOmxQI(object.Get(), IID_VEKIAlias, 1);
  EXPECT_EQ(VEKAliasOf(throughOmx), "load-time alias");
  if (throughOmx != nullptr) throughOmx->Release();

  void* byName = nullptr;
  EXPECT_EQ(object->QueryInterface("VEKIAlias", &byName), S_OK);
  ASSERT_NE(byName, nullptr);
  static_cast<VEKBaseUnknown*>(byName)->Release();

  // The extension holds its object: the object outlives the caller's handle.
  object = nullptr;
  EXPECT_EQ(VEKSystemTestKit::LiveObjectCount("VEKObject"), 1u);
  EXPECT_STREQ(alias->GetImpl()->IsA(), "VEKObject");
}

TEST(VEKSystemLateType, ObjectOfAnotherLateTypeLacksTheImplementation) {
  const VEKBaseUnknown_var object(new VEKObject("VEKSystemLateTypeTest_Other", nullptr),
                                  VEKAdoptRef);
  int garbage = 0;
  void* out = &garbage;
  EXPECT_EQ(QueryAlias(object, &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(VEKOmxQI(object.Get(), IID_VEKIAlias, 1), nullptr);
}

TEST(VEKSystemLateType, ObjectReachesARunTimeImplementationOnlyWhileItIsRegistered) {
  constexpr const char* kRunTimeType = "VEKSystemLateTypeTest_RunTime";
  const struct {
    const char* name;
    VEKSystemRegistration::ObjectFactory factory;
    const char* expectedAlias;
  } kCases[] = {
      {"object with the interface", [] { return new VEKFakeAlias("run-time alias"); },
       "run-time alias"},
      {"object lacking the interface", [] { return new VEKBaseUnknown; }, "<no alias>"},
      {"object answering with another one",
       []() -> VEKBaseUnknown* { return new RedirectingAlias; }, "redirected alias"},
      {"factory making nothing", []() -> VEKBaseUnknown* { return nullptr; }, "<no alias>"},
      {"empty factory", VEKSystemRegistration::ObjectFactory(), "<no alias>"},
  };
  const VEKBaseUnknown_var object(new VEKObject(kRunTimeType, "run"), VEKAdoptRef);
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    {
      VEKSystemRegistration::ScopedImplementation guard(kRunTimeType, IID_VEKIAlias, test.factory);
      EXPECT_EQ(VEKAliasOf(object.Get()), test.expectedAlias);
    }
    int garbage = 0;
    void* out = &garbage;
    EXPECT_EQ(QueryAlias(object, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
  }
}

// A query that misses, for an identifier the dictionary holds for another
// late type, is answered from what the late type's name keeps; registering
// or removing an implementation for the late type must still be seen at
// once, for objects named by a late type and objects whose class name is
// their late type alike.
TEST(VEKSystemLateType, AMissLearntForALateTypeEndsWhenTheDictionaryChanges) {
  // IID_VEKIAlias is entered for kLoadTimeLateType.
  const IID& kElsewhere = IID_VEKIAlias;
  const auto make = [] { return new VEKFakeAlias("learnt"); };
  const struct {
    const char* name;
    VEKBaseUnknown* object;
    const char* lateType;
  } kCases[] = {
      {"object of a late type", new VEKObject("VEKSystemLateTypeTest_Learnt", nullptr),
       "VEKSystemLateTypeTest_Learnt"},
      {"object of its class's late type", new VEKBaseUnknown, "VEKBaseUnknown"},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    const VEKBaseUnknown_var object(test.object, VEKAdoptRef);
    void* out = &out;
    for (int round = 0; round < 2; ++round) {
      EXPECT_EQ(object->QueryInterface(kElsewhere, &out), E_NOINTERFACE);
      EXPECT_EQ(out, nullptr);
      {
        const VEKSystemRegistration::ScopedImplementation own(test.lateType, kElsewhere, make);
        EXPECT_EQ(VEKAliasOf(object.Get()), "learnt");
      }
      EXPECT_EQ(object->QueryInterface(kElsewhere, &out), E_NOINTERFACE);
    }
  }
}

// The late type's name is the platform's: objects of one late type share it.
TEST(VEKSystemLateType, ObjectsOfOneLateTypeShareItsName) {
  std::string name = "VEKSystemLateTypeTest_Shared";
  const VEKBaseUnknown_var first(new VEKObject(name.c_str(), nullptr), VEKAdoptRef);
  name[0] = 'X';  // the caller's text may change once the object is made
  const VEKBaseUnknown_var second(new VEKObject("VEKSystemLateTypeTest_Shared", nullptr),
                                  VEKAdoptRef);
  const char* firstName = static_cast<VEKObject*>(first.Get())->GetLateType();
  EXPECT_STREQ(firstName, "VEKSystemLateTypeTest_Shared");
  EXPECT_EQ(firstName, static_cast<VEKObject*>(second.Get())->GetLateType());
  const VEKBaseUnknown_var unnamed(new VEKObject(nullptr, nullptr), VEKAdoptRef);
  EXPECT_STREQ(static_cast<VEKObject*>(unnamed.Get())->GetLateType(), "");
}

// A caller that reuses one buffer for another late type, at the same address,
// gets objects of the new one.
TEST(VEKSystemLateType, ABufferRewrittenInPlaceNamesItsNewLateType) {
  char name[] = "VEKSystemLateTypeTest_BufferA";
  const VEKBaseUnknown_var first(new VEKObject(name, nullptr), VEKAdoptRef);
  const VEKBaseUnknown_var again(new VEKObject(name, nullptr), VEKAdoptRef);
  name[sizeof name - 2] = 'B';
  const VEKBaseUnknown_var second(new VEKObject(name, nullptr), VEKAdoptRef);
  const char* const firstName = static_cast<VEKObject*>(first.Get())->GetLateType();
  EXPECT_STREQ(firstName, "VEKSystemLateTypeTest_BufferA");
  EXPECT_EQ(static_cast<VEKObject*>(again.Get())->GetLateType(), firstName);
  EXPECT_STREQ(static_cast<VEKObject*>(second.Get())->GetLateType(),
               "VEKSystemLateTypeTest_BufferB");
}

TEST(VEKSystemLateType, RunTimeImplementationHidesTheLoadTimeEntryAndGivesItBack) {
  const VEKBaseUnknown_var object(new VEKObject(kLoadTimeLateType, nullptr), VEKAdoptRef);
  {
    VEKSystemRegistration::ScopedImplementation guard(kLoadTimeLateType, IID_VEKIAlias,
                                                      [] { return new VEKFakeAlias("override"); });
    EXPECT_EQ(VEKAliasOf(object.Get()), "override");
  }
  EXPECT_EQ(VEKAliasOf(object.Get()), "load-time alias");
}

std::atomic<int> gTransientCalls{0};

IUnknown* CreateTransientAlias(VEKBaseUnknown* iOwner, VEKBaseUnknown* iOuter) {
  gTransientCalls.fetch_add(1);
  return ToCreateBOA(iOwner, iOuter, VEKSystemTestAliasExtension::MetaObject(), IID_VEKIAlias,
                     &CreateAliasExtension);
}

TEST(VEKSystemLateType, EntryLeavesTheDictionaryWithItsFillDictionaryObject) {
  constexpr const char* kTransientType = "VEKSystemLateTypeTest_Transient";
  VEKMetaClass* extension =
      fct_RetrieveMetaObject("VEKSystemLateTypeTest_TransientExtension", VEKClassKindDataExtension,
                             VEKIAlias::MetaObject(), kTransientType, "VEKSystemTests",
                             sizeof(VEKSystemTestAliasExtension));
  const VEKBaseUnknown_var object(new VEKObject(kTransientType, nullptr), VEKAdoptRef);
  gTransientCalls = 0;
  std::optional<VEKFillDictionary> entry;
  entry.emplace(extension, VEKIAlias::MetaObject(), &CreateTransientAlias, nullptr, 1);
  EXPECT_EQ(VEKAliasOf(object.Get()), "load-time alias");
  EXPECT_EQ(gTransientCalls.load(), 1);

  entry.reset();
  EXPECT_EQ(VEKAliasOf(object.Get()), "<no alias>");
  EXPECT_EQ(gTransientCalls.load(), 1);
}

TEST(VEKSystemLateType, CreationStepRefusesWhatItCannotMake) {
  const VEKBaseUnknown_var owner(new VEKObject(kLoadTimeLateType, nullptr), VEKAdoptRef);
  EXPECT_EQ(ToCreateBOA(owner.Get(), nullptr, nullptr, IID_VEKIAlias, nullptr), nullptr);
  EXPECT_EQ(ToCreateBOA(owner.Get(), nullptr, nullptr, IID_VEKIAlias,
                        [] { return static_cast<VEKBaseUnknown*>(nullptr); }),
            nullptr);
  // The made object lacks the interface: it is dropped, not handed out.
  EXPECT_EQ(
      ToCreateBOA(owner.Get(), nullptr, nullptr, IID_VEKIAlias, [] { return new VEKBaseUnknown; }),
      nullptr);
  EXPECT_EQ(VEKRefCountOf(owner.Get()), 1u);
}

TEST(VEKSystemComponent, InstantiationGivesOneReferenceOrLeavesTheOutPointerAlone) {
  constexpr const char* kName = "VEKSystemComponentTest_Component";
  const struct {
    const char* name;
    const char* componentName;
    VEKSystemRegistration::ObjectFactory factory;  // registered under kName when set
    const IID& iid;
    HRESULT expected;
  } kCases[] = {
      {"made and queried", kName, [] { return new VEKFakeAlias("component"); }, IID_VEKIAlias,
       S_OK},
      {"null name", nullptr, nullptr, IID_VEKIAlias, E_INVALIDARG},
      {"no factory", "VEKSystemComponentTest_Unregistered", nullptr, IID_VEKIAlias, E_FAIL},
      {"factory making nothing", kName, []() -> VEKBaseUnknown* { return nullptr; }, IID_VEKIAlias,
       E_FAIL},
      {"component lacking the interface", kName, [] { return new VEKBaseUnknown; }, IID_VEKIAlias,
       E_NOINTERFACE},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    std::optional<VEKSystemRegistration::ScopedComponentFactory> guard;
    if (test.factory) guard.emplace(kName, test.factory);
    const std::size_t requestsBefore = VEKSystemTestKit::ComponentRequestCount(kName);

    int untouched = 0;
    void* out = &untouched;
    EXPECT_EQ(VEKInstantiateComponent(test.componentName, test.iid, &out), test.expected);
    if (test.expected == S_OK) {
      ASSERT_NE(out, static_cast<void*>(&untouched));
      auto* component = static_cast<VEKBaseUnknown*>(out);
      EXPECT_EQ(VEKAliasOf(component), "component");
      EXPECT_EQ(VEKRefCountOf(component), 1u);
      component->Release();
    } else {
      EXPECT_EQ(out, static_cast<void*>(&untouched));
    }
    const bool askedForKName = test.componentName == kName;
    EXPECT_EQ(VEKSystemTestKit::ComponentRequestCount(kName), requestsBefore + askedForKName);
  }
  EXPECT_EQ(VEKInstantiateComponent(kName, IID_VEKIAlias, nullptr), E_INVALIDARG);
}

// Each thread remembers the factory it found last; what it remembers must
// follow every registration and removal under the name, and a name buffer
// rewritten in place.
TEST(VEKSystemComponent, TheFactoryInForceIsFoundAfterEveryChange) {
  namespace reg = VEKSystemRegistration;
  char name[] = "VEKSystemComponentTest_First";
  const auto aliasOf = [&name]() -> std::string {
    void* out = nullptr;
    if (FAILED(VEKInstantiateComponent(name, IID_VEKIAlias, &out))) return "<none>";
    const VEKBaseUnknown_var component(static_cast<VEKBaseUnknown*>(out), VEKAdoptRef);
    return VEKAliasOf(component.Get());
  };
  const reg::ScopedComponentFactory first(name, [] { return new VEKFakeAlias("first"); });
  EXPECT_EQ(aliasOf(), "first");
  EXPECT_EQ(aliasOf(), "first");
  const reg::Token newer =
      reg::RegisterComponentFactory(name, [] { return new VEKFakeAlias("newer"); });
  EXPECT_EQ(aliasOf(), "newer");
  reg::UnregisterComponentFactory(newer);
  EXPECT_EQ(aliasOf(), "first");

  std::memcpy(name, "VEKSystemComponentTest_Other", sizeof(name));
  EXPECT_EQ(aliasOf(), "<none>");
  {
    const reg::ScopedComponentFactory other(name, [] { return new VEKFakeAlias("other"); });
    EXPECT_EQ(aliasOf(), "other");
  }
  EXPECT_EQ(aliasOf(), "<none>");
  std::memcpy(name, "VEKSystemComponentTest_First", sizeof(name));
  EXPECT_EQ(aliasOf(), "first");
}

}  // namespace
