// The material bag NLS info in a process that links the library: the one
// instance, its class answers and texts, and the creation function that
// makes nothing. The instance lives as long as the library, so the
// environment asks for it before the first test and no test sees it born.
#include <gtest/gtest.h>

#include <VEKMatInterfaces/VEKMatBagNLSInfo.h>
#include <VEKSystem/VEKSystemTestKit.h>

#include "support/VEKSystemFakes.h"

namespace {

class InstanceMadeFirst : public testing::Environment {
 public:
  void SetUp() override {
    // Registered at load: the meta-class is there before anyone asks.
    ASSERT_NE(VEKFindMetaObject("VEKMatBagNLSInfo"), nullptr);
    VEKMatBagNLSInfo::GetInfo();
  }
};
const testing::Environment* const gEnvironment =
    testing::AddGlobalTestEnvironment(new InstanceMadeFirst);

TEST(VEKMatBagNLSInfo, GetInfoGivesTheSameInstanceWithoutAReference) {
  VEKIOmbLifeCycleOwnerNLSInfo& first = VEKMatBagNLSInfo::GetInfo();
  const ULONG count = VEKRefCountOf(&first);
  VEKIOmbLifeCycleOwnerNLSInfo& second = VEKMatBagNLSInfo::GetInfo();
  EXPECT_EQ(&first, &second);
  EXPECT_EQ(VEKRefCountOf(&first), count);
  EXPECT_EQ(count, 1u) << "only the library's own reference";
  EXPECT_EQ(VEKSystemTestKit::LiveObjectCount("VEKMatBagNLSInfo"), 1u);
}

TEST(VEKMatBagNLSInfo, ClassAnswers) {
  const VEKIOmbLifeCycleOwnerNLSInfo& info = VEKMatBagNLSInfo::GetInfo();
  VEKMetaClass* const meta = VEKMatBagNLSInfo::MetaObject();
  ASSERT_NE(meta, nullptr);
  EXPECT_EQ(VEKFindMetaObject("VEKMatBagNLSInfo"), meta);
  EXPECT_EQ(info.GetMetaObject(), meta);
  EXPECT_STREQ(info.IsA(), "VEKMatBagNLSInfo");
  EXPECT_STREQ(VEKMatBagNLSInfo::ClassName(), "VEKMatBagNLSInfo");
  EXPECT_TRUE(VEKMatBagNLSInfo::ClassId() == meta->ClassId());
  EXPECT_EQ(meta->Kind(), VEKClassKindImplementation);
  EXPECT_EQ(meta->BaseMetaClass(), VEKIOmbLifeCycleOwnerNLSInfo::MetaObject());
  EXPECT_STREQ(meta->LateType(), "VEKNull");
  EXPECT_STREQ(meta->FrameworkName(), "VEKMatInterfaces");
  EXPECT_EQ(meta->InstanceSize(), sizeof(VEKMatBagNLSInfo));
  const struct {
    const char* name;
    bool kindOf;
  } kKinds[] = {
      {"VEKMatBagNLSInfo", true},    {"VEKIOmbLifeCycleOwnerNLSInfo", true},
      {"VEKBaseUnknown", true},      {"VEKOmbLifeCycleOwnerNLSAdapter", false},
      {"VEKAppliedMatNotif", false},
  };
  for (const auto& k : kKinds) EXPECT_EQ(info.IsAKindOf(k.name) != 0, k.kindOf) << k.name;
  EXPECT_EQ(VEKMatBagNLSInfo::CreateItself(), nullptr);
}

TEST(VEKMatBagNLSInfo, TextsAreTheAdaptersAnswers) {
  VEKIOmbLifeCycleOwnerNLSInfo& info = VEKMatBagNLSInfo::GetInfo();
  VEKUnicodeString name("before");
  EXPECT_EQ(info.GetName(name), S_OK);
  EXPECT_EQ(name, VEKUnicodeString("VEKMatBagNLSInfo"));
  VEKUnicodeString method("before");
  EXPECT_EQ(info.GetClosureMethod(method), E_NOTIMPL);
  EXPECT_TRUE(method.IsEmpty());
}

TEST(VEKMatBagNLSInfo, CreationFunctionMakesNothing) {
  const VEKBaseUnknown_var owner = VEKBaseUnknown_var(new VEKBaseUnknown, VEKAdoptRef);
  const ULONG count = VEKRefCountOf(owner.Get());
  EXPECT_EQ(CreateBOAVEKIOmbLifeCycleOwnerNLSInfoVEKMatBagNLSInfo(owner.Get(), nullptr), nullptr);
  EXPECT_EQ(CreateBOAVEKIOmbLifeCycleOwnerNLSInfoVEKMatBagNLSInfo(nullptr, nullptr), nullptr);
  EXPECT_EQ(VEKRefCountOf(owner.Get()), count);
}

}  // namespace
