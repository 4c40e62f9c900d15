// Identity of objects reached through the interface dictionary: queries by
// name, cycles between creation functions and the aggregation rules of
// extensions.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <VEKSystem/VEKBaseUnknown_var.h>
#include <VEKSystem/VEKFillDictionary.h>
#include <VEKSystem/VEKIAlias.h>
#include <VEKSystem/VEKMetaClass.h>
#include <VEKSystem/VEKNotification.h>
#include <VEKSystem/VEKObject.h>
#include <VEKSystem/VEKSystemRegistration.h>
#include <VEKSystem/VEKSystemTestKit.h>

#include "support/VEKSystemFakes.h"

// An interface and a class that nothing in this program touches before the
// query by name below, so that neither meta-class exists yet.
extern const IID IID_VEKIdentityUntouched;
const IID IID_VEKIdentityUntouched = {0x56454BF0, 0x0001, 0x4000, {0x80, 0, 0, 0, 0, 0, 0xF0, 1}};

class VEKIdentityUntouched : public VEKBaseUnknown {
  VEK_DECLARE_CLASS_OPERATIONS(VEKIdentityUntouched)
};
VEK_IMPLEMENT_INTERFACE(VEKIdentityUntouched, VEKBaseUnknown, "VEKSystemTests")

class VEKIdentityUntouchedImpl : public VEKIdentityUntouched {
  VEK_DECLARE_CLASS_OPERATIONS(VEKIdentityUntouchedImpl)
};
VEK_IMPLEMENT_CLASS(VEKIdentityUntouchedImpl, VEKIdentityUntouched, VEKClassKindImplementation,
                    VEK_NULL_LATE_TYPE, "VEKSystemTests")

namespace {

namespace kit = VEKSystemTestKit;
namespace reg = VEKSystemRegistration;

TEST(VEKSystemQueryByName, ResolvesOnTheObjectsOwnChainWhateverRanBefore) {
  ASSERT_EQ(VEKFindMetaObject("VEKIdentityUntouched"), nullptr) << "touched before the test";
  const VEKBaseUnknown_var object(new VEKIdentityUntouchedImpl, VEKAdoptRef);
  for (const char* name : {"VEKIdentityUntouched", "VEKIdentityUntouchedImpl", "VEKBaseUnknown"}) {
    SCOPED_TRACE(name);
    void* found = nullptr;
    ASSERT_EQ(object->QueryInterface(name, &found), S_OK);
    EXPECT_EQ(found, object.Get());
    static_cast<VEKBaseUnknown*>(found)->Release();
  }
  void* found = &found;
  EXPECT_EQ(object->QueryInterface("VEKIdentityNoSuchInterface", &found), E_NOINTERFACE);
  EXPECT_EQ(found, nullptr);
}

// Creation functions that ask their owner for an interface again: the same one
// (a direct cycle) or the other one, whose creation asks back (two steps).
constexpr const char* kLoopType = "VEKSystemIdentityTest_Loop";

IUnknown* AskOwnerFor(VEKBaseUnknown* iOwner, const IID& iIID) {
  void* found = nullptr;
  if (FAILED(iOwner->QueryInterface(iIID, &found))) return nullptr;
  return static_cast<VEKBaseUnknown*>(found);
}
IUnknown* MakeByAskingForAlias(VEKBaseUnknown* iOwner, VEKBaseUnknown*) {
  return AskOwnerFor(iOwner, IID_VEKIAlias);
}
IUnknown* MakeByAskingForNotification(VEKBaseUnknown* iOwner, VEKBaseUnknown*) {
  return AskOwnerFor(iOwner, VEKNotification::ClassId());
}

VEKMetaClass* LoopExtensionMeta() {
  return fct_RetrieveMetaObject("VEKSystemIdentityTest_LoopExtension", VEKClassKindDataExtension,
                                VEKBaseUnknown::MetaObject(), kLoopType, "VEKSystemTests",
                                sizeof(VEKBaseUnknown));
}

TEST(VEKSystemDictionary, ACreationFunctionThatQueriesBackAnswersNoInterface) {
  const VEKBaseUnknown_var owner(new VEKObject(kLoopType, nullptr), VEKAdoptRef);
  {
    const VEKFillDictionary direct(LoopExtensionMeta(), VEKIAlias::MetaObject(),
                                   &MakeByAskingForAlias, nullptr, 1);
    void* found = &found;
    EXPECT_EQ(owner->QueryInterface(IID_VEKIAlias, &found), E_NOINTERFACE);
    EXPECT_EQ(found, nullptr);
  }
  {
    const VEKFillDictionary first(LoopExtensionMeta(), VEKIAlias::MetaObject(),
                                  &MakeByAskingForNotification, nullptr, 1);
    const VEKFillDictionary second(LoopExtensionMeta(), VEKNotification::MetaObject(),
                                   &MakeByAskingForAlias, nullptr, 1);
    for (const IID* iid : {&IID_VEKIAlias, &VEKNotification::ClassId()}) {
      void* found = &found;
      EXPECT_EQ(owner->QueryInterface(*iid, &found), E_NOINTERFACE);
      EXPECT_EQ(found, nullptr);
    }
  }
}

// An owner with two extensions: an alias made by a creation function through
// ToCreateBOA, and a notification registered through the test kit.
constexpr const char* kOwnedType = "VEKSystemIdentityTest_Owned";

VEKBaseUnknown* MakeAliasExtension() { return new VEKFakeAlias("extension"); }
IUnknown* CreateAliasExtension(VEKBaseUnknown* iOwner, VEKBaseUnknown* iOuter) {
  return ToCreateBOA(iOwner, iOuter, nullptr, IID_VEKIAlias, &MakeAliasExtension);
}

VEKBaseUnknown* Query(VEKBaseUnknown* iObject, const IID& iIID) {
  void* found = nullptr;
  if (FAILED(iObject->QueryInterface(iIID, &found))) return nullptr;
  return static_cast<VEKBaseUnknown*>(found);
}

TEST(VEKSystemExtensionIdentity, ExtensionsLeadBackToTheirOwnerAndCompareEqualWithIt) {
  const VEKFillDictionary alias(
      fct_RetrieveMetaObject("VEKSystemIdentityTest_AliasExtension", VEKClassKindDataExtension,
                             VEKIAlias::MetaObject(), kOwnedType, "VEKSystemTests",
                             sizeof(VEKFakeAlias)),
      VEKIAlias::MetaObject(), &CreateAliasExtension, nullptr, 1);
  const reg::ScopedImplementation notification(kOwnedType, VEKNotification::ClassId(),
                                               [] { return new VEKNotification(7); });
  const VEKBaseUnknown_var owner(new VEKObject(kOwnedType, nullptr), VEKAdoptRef);
  const VEKBaseUnknown_var other(new VEKObject(kOwnedType, nullptr), VEKAdoptRef);
  const VEKBaseUnknown_var aliasOf(Query(owner.Get(), IID_VEKIAlias), VEKAdoptRef);
  const VEKBaseUnknown_var notificationOf(Query(owner.Get(), VEKNotification::ClassId()),
                                          VEKAdoptRef);
  ASSERT_TRUE(aliasOf);
  ASSERT_TRUE(notificationOf);

  const struct {
    const char* name;
    VEKBaseUnknown* extension;
  } kExtensions[] = {{"dictionary", aliasOf.Get()}, {"test kit", notificationOf.Get()}};
  for (const auto& extension : kExtensions) {
    SCOPED_TRACE(extension.name);
    EXPECT_NE(extension.extension, owner.Get());
    EXPECT_EQ(extension.extension->GetImpl(), owner.Get());
    const VEKBaseUnknown_var unknown(Query(extension.extension, IID_IUnknown), VEKAdoptRef);
    EXPECT_EQ(unknown.Get(), owner.Get());
    const VEKBaseUnknown_var base(Query(extension.extension, IID_VEKBaseUnknown), VEKAdoptRef);
    EXPECT_EQ(base.Get(), owner.Get()) << "the root interface leads to the owner too";
    // The owner's other interfaces, reached from the extension.
    const VEKBaseUnknown_var backToAlias(Query(extension.extension, IID_VEKIAlias), VEKAdoptRef);
    ASSERT_TRUE(backToAlias);
    EXPECT_EQ(backToAlias->GetImpl(), owner.Get());
    const VEKBaseUnknown_var backToNotification(
        Query(extension.extension, VEKNotification::ClassId()), VEKAdoptRef);
    ASSERT_TRUE(backToNotification);
    EXPECT_EQ(backToNotification->GetImpl(), owner.Get());

    const VEKBaseUnknown_var held(extension.extension);
    EXPECT_TRUE(held == owner);
    EXPECT_TRUE(held == owner.Get());
    EXPECT_TRUE(held == aliasOf && held == notificationOf);
    EXPECT_TRUE(held != other);
    EXPECT_TRUE(held != other.Get());
    EXPECT_TRUE(held != nullptr);
    EXPECT_EQ(held->IsEqual(owner.Get()), 1);
  }
  EXPECT_EQ(VEKAliasOf(owner.Get()), "extension");
}

// Three plain objects for the chain tests, held by the test.
struct Chain {
  const VEKBaseUnknown_var a{new VEKFakeAlias("a"), VEKAdoptRef};
  const VEKBaseUnknown_var b{new VEKFakeAlias("b"), VEKAdoptRef};
  const VEKBaseUnknown_var c{new VEKFakeAlias("c"), VEKAdoptRef};
  // Drops every link, so that each object is freed with its handle.
  ~Chain() {
    for (VEKBaseUnknown* object : {a.Get(), b.Get(), c.Get()}) object->SetImpl(nullptr);
  }
};

// In a chain a -> b -> c every object's identity is the root c: IID_IUnknown,
// the root interface, GetImpl, IsEqual and handles all agree on it.
TEST(VEKSystemExtensionIdentity, AChainOfExtensionsLeadsToItsRoot) {
  const Chain chain;
  chain.a->SetImpl(chain.b.Get());
  chain.b->SetImpl(chain.c.Get());
  for (VEKBaseUnknown* object : {chain.a.Get(), chain.b.Get(), chain.c.Get()}) {
    SCOPED_TRACE(VEKAliasOf(object));
    EXPECT_EQ(object->GetImpl(), chain.c.Get());
    EXPECT_EQ(object->IsEqual(chain.c.Get()), 1);
    EXPECT_EQ(chain.c->IsEqual(object), 1);
    const VEKBaseUnknown_var held(object);
    EXPECT_TRUE(held == chain.c);
    EXPECT_TRUE(held == chain.a);
    for (const IID* iid : {&IID_IUnknown, &IID_VEKBaseUnknown}) {
      const VEKBaseUnknown_var root(Query(object, *iid), VEKAdoptRef);
      EXPECT_EQ(root.Get(), chain.c.Get());
    }
  }
}

// A link that would close a loop of implementing objects (every query would
// then recurse for ever) is refused through the fatal-error handler, and
// the chain stays as it was.
TEST(VEKSystemExtensionIdentity, SetImplRefusesACycle) {
  const kit::ScopedFatalErrorHandler handler(&VEKThrowFatalReport);
  const struct {
    const char* name;
    // Links made first, then the link that closes the loop: index pairs
    // into a, b, c (extension, implementing object).
    std::vector<std::pair<int, int>> links;
    std::pair<int, int> closing;
  } kCases[] = {
      {"two objects", {{0, 1}}, {1, 0}},
      {"three objects", {{0, 1}, {1, 2}}, {2, 0}},
      {"back to the middle", {{0, 1}, {1, 2}}, {2, 1}},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    const Chain chain;
    VEKBaseUnknown* const objects[] = {chain.a.Get(), chain.b.Get(), chain.c.Get()};
    for (const auto& link : test.links) objects[link.first]->SetImpl(objects[link.second]);
    VEKBaseUnknown* const closer = objects[test.closing.first];
    VEKBaseUnknown* const implBefore = closer->GetImpl();
    try {
      closer->SetImpl(objects[test.closing.second]);
      ADD_FAILURE() << "the cycle was accepted";
      closer->SetImpl(nullptr);  // break it again, or nothing is ever freed
      continue;
    } catch (const VEKFatalReport& report) {
      EXPECT_NE(report.assertion.find("cycle"), std::string::npos) << report.assertion;
    }
    EXPECT_EQ(closer->GetImpl(), implBefore);
    const VEKBaseUnknown_var root(Query(objects[0], IID_IUnknown), VEKAdoptRef);
    EXPECT_EQ(root.Get(), objects[0]->GetImpl());
  }
}

}  // namespace
