// Meta-classes: one per class name, identifiers, and kind-of checks along the
// base chain.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <VEKSystem/VEKBaseUnknown.h>
#include <VEKSystem/VEKBaseUnknown_var.h>
#include <VEKSystem/VEKIAlias.h>
#include <VEKSystem/VEKMetaClass.h>
#include <VEKSystem/VEKObject.h>
#include <VEKSystem/VEKSystemTestKit.h>

#include "support/VEKSystemFakes.h"

namespace {

namespace kit = VEKSystemTestKit;

// A repeated request succeeds only if it describes the class already on record. This test varies
// what does not count as a difference and expects the same pointer back;
// ADifferentSecondDeclarationOfANameIsRefused varies what does count.
TEST(VEKSystemMetaClass, OneMetaClassPerNameForRequestsThatDescribeTheSameClass) {
  constexpr const char* kName = "VEKSystemMetaClassTest_Identity";
  VEKMetaClass* first =
      fct_RetrieveMetaObject(kName, VEKClassKindImplementation, VEKBaseUnknown::MetaObject(),
                             nullptr, "VEKSystemTests", 24);
  ASSERT_NE(first, nullptr);
  // Two arguments differ from the first request: the late type is VEK_NULL_LATE_TYPE instead of
  // null, which means the same, and the framework is another one, which is not part of the
  // comparison.
  VEKMetaClass* again =
      fct_RetrieveMetaObject(kName, VEKClassKindImplementation, VEKBaseUnknown::MetaObject(),
                             VEK_NULL_LATE_TYPE, "Else", 24);
  EXPECT_EQ(again, first);
  EXPECT_EQ(VEKFindMetaObject(kName), first);

  EXPECT_STREQ(first->ClassName(), kName);
  EXPECT_EQ(first->Kind(), VEKClassKindImplementation);
  EXPECT_EQ(first->BaseMetaClass(), VEKBaseUnknown::MetaObject());
  EXPECT_STREQ(first->LateType(), VEK_NULL_LATE_TYPE);
  // The framework of the first request stays on record; "Else" from the repeated one is dropped.
  EXPECT_STREQ(first->FrameworkName(), "VEKSystemTests");
  EXPECT_EQ(first->InstanceSize(), 24u);

  // Base, late type and framework may all be null and the size 0. The new name alone must bring an
  // identifier of its own.
  VEKMetaClass* other = fct_RetrieveMetaObject(
      "VEKSystemMetaClassTest_Other", VEKClassKindImplementation, nullptr, nullptr, nullptr, 0);
  ASSERT_NE(other, nullptr);
  EXPECT_NE(other->ClassId(), first->ClassId());
}

TEST(VEKSystemMetaClass, InterfaceMetaClassCarriesTheInterfaceIdentifier) {
  VEKMetaClass* alias = VEKIAlias::MetaObject();
  EXPECT_EQ(alias->ClassId(), IID_VEKIAlias);
  EXPECT_EQ(VEKIAlias::ClassId(), IID_VEKIAlias);
  EXPECT_EQ(alias->Kind(), VEKClassKindInterface);
  EXPECT_EQ(VEKFindMetaObject("VEKIAlias"), alias);
  EXPECT_EQ(VEKBaseUnknown::ClassId(), IID_VEKBaseUnknown);
  // A class's identifier is its own, not that of the interface it implements.
  EXPECT_NE(VEKFakeAlias::ClassId(), IID_VEKIAlias);
  EXPECT_TRUE(VEKFakeAlias::MetaObject()->Implements(IID_VEKIAlias));
  EXPECT_TRUE(VEKFakeAlias::MetaObject()->Implements(IID_VEKBaseUnknown));
  // The relation runs from a class up to what it implements, never back down to its implementers.
  EXPECT_FALSE(VEKIAlias::MetaObject()->Implements(VEKFakeAlias::ClassId()));
}

// Three bare meta-classes check the chain without any objects, then two real objects check that
// their IsAKindOf gives answers of the same sort. Each class is retrieved after its base, because
// the request takes the base's pointer.
TEST(VEKSystemMetaClass, IsAKindOfFollowsTheWholeBaseChain) {
  // With a null base the chain ends here, which is why the table expects 0 for the child in the
  // VEKBaseUnknown row.
  VEKMetaClass* grand =
      fct_RetrieveMetaObject("VEKSystemMetaClassTest_Grand", VEKClassKindImplementation, nullptr,
                             nullptr, "VEKSystemTests", 0);
  VEKMetaClass* parent =
      fct_RetrieveMetaObject("VEKSystemMetaClassTest_Parent", VEKClassKindImplementation, grand,
                             nullptr, "VEKSystemTests", 0);
  VEKMetaClass* child =
      fct_RetrieveMetaObject("VEKSystemMetaClassTest_Child", VEKClassKindImplementation, parent,
                             nullptr, "VEKSystemTests", 0);
  const VEKBaseUnknown_var alias(new VEKFakeAlias, VEKAdoptRef);
  const VEKBaseUnknown_var object(new VEKObject("VEKSystemMetaClassTest_Type", nullptr),
                                  VEKAdoptRef);
  // One row per name asked for, one column per subject. The last three rows fix the edge cases:
  // names are case-sensitive, and an empty or null name matches nothing.
  const struct {
    const char* className;
    int childIs;
    int aliasIs;
    int objectIs;
  } kCases[] = {
      {"VEKSystemMetaClassTest_Child", 1, 0, 0},
      {"VEKSystemMetaClassTest_Parent", 1, 0, 0},
      {"VEKSystemMetaClassTest_Grand", 1, 0, 0},
      {"VEKFakeAlias", 0, 1, 0},
      {"VEKIAlias", 0, 1, 0},
      {"VEKObject", 0, 0, 1},
      {"VEKImplementationAdapter", 0, 0, 1},
      {"VEKEventSubscriber", 0, 0, 1},
      {"VEKBaseUnknown", 0, 1, 1},
      {"vekfakealias", 0, 0, 0},
      {"", 0, 0, 0},
      {nullptr, 0, 0, 0},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.className != nullptr ? test.className : "(null)");
    // Both sides are reduced to zero or non-zero, so the check does not depend on which non-zero
    // value IsAKindOf returns.
    EXPECT_EQ(child->IsAKindOf(test.className) != 0, test.childIs != 0);
    EXPECT_EQ(alias->IsAKindOf(test.className) != 0, test.aliasIs != 0);
    EXPECT_EQ(object->IsAKindOf(test.className) != 0, test.objectIs != 0);
  }
  EXPECT_TRUE(child->Implements(grand->ClassId()));
  EXPECT_FALSE(grand->Implements(child->ClassId()));
  EXPECT_STREQ(alias->IsA(), "VEKFakeAlias");
  // The answer is the C++ class, not the type name the object was constructed with.
  EXPECT_STREQ(object->IsA(), "VEKObject");
}

// The class's table of identifiers holds its whole chain whatever its length
// (the table grows with it): identifiers that differ in one byte only, at
// either end, are told apart at every depth.
TEST(VEKSystemMetaClass, ImplementsTellsIdentifiersDifferingInOneByteAtEveryDepth) {
  constexpr int kDepth = 40;
  // Index 5 gives either a last byte of 0x05 or a first word of 0x5e1f7a00 + 0x500 = 0x5e1f7f00.
  // The highest index used, 59, adds 0x3b00 and gives 0x5e1fb500, so no carry reaches a second
  // byte. Index 0 changes nothing and yields the same identifier in both variants.
  const auto identifier = [](int iIndex, bool iLastByte) {
    GUID id{0x5e1f7a00u, 0x1234, 0x5678, {0x9a, 0xbc, 0xde, 0xf0, 0x11, 0x22, 0x33, 0x00}};
    if (iLastByte)
      id.Data4[7] = static_cast<unsigned char>(iIndex);
    else
      id.Data1 += static_cast<unsigned>(iIndex) << 8;
    return id;
  };
  for (const bool lastByte : {true, false}) {
    SCOPED_TRACE(lastByte ? "last byte" : "first word");
    std::vector<VEKMetaClass*> chain;
    for (int i = 0; i < kDepth; ++i) {
      const std::string name =
          std::string("VEKSystemMetaClassTest_Deep") + (lastByte ? "L" : "F") + std::to_string(i);
      // Each class takes the previous one as its base, so chain[i] has i + 1 identifiers of this
      // series. The test for i == 0 also keeps back() from being called on an empty vector.
      chain.push_back(fct_RetrieveInterfaceMetaObject(
          identifier(i, lastByte), name.c_str(),
          i == 0 ? VEKBaseUnknown::MetaObject() : chain.back(), "VEKSystemTests"));
      ASSERT_NE(chain.back(), nullptr);
    }
    for (int depth : {0, 1, 5, 17, kDepth - 1}) {
      const VEKMetaClass* meta = chain[static_cast<std::size_t>(depth)];
      // At depth 5, identifiers 0 to 5 must be found and 6 to 59 refused. The last 20 belong to no
      // class of the chain, so even the deepest class has near misses to reject.
      for (int i = 0; i < kDepth + 20; ++i) {
        SCOPED_TRACE(testing::Message() << "depth " << depth << ", identifier " << i);
        EXPECT_EQ(meta->Implements(identifier(i, lastByte)), i <= depth);
      }
      // The root's identifier must still be found behind up to 40 others.
      EXPECT_TRUE(meta->Implements(IID_VEKBaseUnknown));
    }
  }
}

// Two plugins that declare one class name differently: the second declaration
// is refused, naming the class and both frameworks, and the first stays.
TEST(VEKSystemMetaClass, ADifferentSecondDeclarationOfANameIsRefused) {
  // Turns the fatal error of a refused declaration into a VEKFatalReport exception, which the
  // catch below inspects.
  const kit::ScopedFatalErrorHandler handler(&VEKThrowFatalReport);
  static const IID kOtherIID = {0x56454BF1, 0x0001, 0x4000, {0x80, 0, 0, 0, 0, 0, 0xF1, 1}};
  VEKMetaClass* const base = VEKBaseUnknown::MetaObject();
  // Each entry repeats the first declaration made in the loop with a single property changed, so a
  // refusal can only come from that property. A new property that must match needs an entry here.
  const struct {
    const char* name;
    std::function<VEKMetaClass*(const char* iName, const char* iFramework)> declare;
  } kDeclarations[] = {
      {"kind",
       [&](const char* iName, const char* iFramework) {
         return fct_RetrieveMetaObject(iName, VEKClassKindImplementation, base, "Late", iFramework,
                                       8);
       }},
      {"late type",
       [&](const char* iName, const char* iFramework) {
         return fct_RetrieveMetaObject(iName, VEKClassKindDataExtension, base, "OtherLate",
                                       iFramework, 8);
       }},
      {"base",
       [&](const char* iName, const char* iFramework) {
         return fct_RetrieveMetaObject(iName, VEKClassKindDataExtension, VEKIAlias::MetaObject(),
                                       "Late", iFramework, 8);
       }},
      {"size",
       [&](const char* iName, const char* iFramework) {
         return fct_RetrieveMetaObject(iName, VEKClassKindDataExtension, base, "Late", iFramework,
                                       16);
       }},
      {"interface identifier",
       [&](const char* iName, const char* iFramework) {
         return fct_RetrieveInterfaceMetaObject(kOtherIID, iName, base, iFramework);
       }},
  };
  for (const auto& declaration : kDeclarations) {
    SCOPED_TRACE(declaration.name);
    // A name per entry, since a declaration stays in force and would otherwise clash with the
    // first declaration of the next entry.
    const std::string name = std::string("VEKSystemMetaClassTest_Twice_") + declaration.name;
    // The identifier entry starts from an interface declaration too; against a data extension, the
    // kind would already differ and hide what is being tested. The std::string makes this a
    // comparison of text, not of pointers.
    VEKMetaClass* first =
        declaration.name == std::string("interface identifier")
            ? fct_RetrieveInterfaceMetaObject(IID_VEKIAlias, name.c_str(), base, "VEKPluginA")
            : fct_RetrieveMetaObject(name.c_str(), VEKClassKindDataExtension, base, "Late",
                                     "VEKPluginA", 8);
    ASSERT_NE(first, nullptr);
    try {
      declaration.declare(name.c_str(), "VEKPluginB");
      // Reached only if the second declaration returned instead of throwing. The failure is not
      // fatal, so the checks after the catch still run.
      ADD_FAILURE() << "the second declaration was merged";
    } catch (const VEKFatalReport& report) {
      for (const std::string& part : {name, std::string("VEKPluginA"), std::string("VEKPluginB")})
        EXPECT_NE(report.assertion.find(part), std::string::npos) << report.assertion;
    }
    // The refused declaration must leave no trace: the name still leads to the first meta-class,
    // with its own framework.
    EXPECT_EQ(VEKFindMetaObject(name.c_str()), first);
    EXPECT_STREQ(first->FrameworkName(), "VEKPluginA");
  }
}

}  // namespace
