// The listings of the platform's registration tables that `vekmat check`
// compares: each registration is listed with its token while it is present,
// stacked ones oldest first with only the newest in force, and none is
// listed after its removal.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <VEKMatFramework/VEKKnowledgeTypeListing.h>
#include <VEKMatFramework/VEKMatFrameworkRegistration.h>
#include <VEKSystem/VEKIAlias.h>
#include <VEKSystem/VEKMetaClass.h>
#include <VEKSystem/VEKObject.h>
#include <VEKSystem/VEKRegistrationListing.h>
#include <VEKSystem/VEKSystemRegistration.h>

namespace {

namespace sys = VEKSystemRegistration;
namespace mat = VEKMatFrameworkRegistration;

// The (name, inForce) pairs of iRows whose name is iName, in listing order.
template <class Row, class Name>
std::vector<bool> InForce(const std::vector<Row>& iRows, Name iName, const std::string& iWanted) {
  // Returns only the flags, one for each matching row. A name registered twice gives {false, true}
  // and an unknown name gives an empty vector. iName picks the text to compare, because the
  // tables' row types keep it in different fields.
  std::vector<bool> flags;
  for (const Row& row : iRows)
    if (iName(row) == iWanted) flags.push_back(row.inForce);
  return flags;
}

// Serves as factory for both the component and the implementation registrations. The tests here
// only list those and never ask for an object to be made.
VEKBaseUnknown* MakeObject() { return new VEKObject("VEKListingObject", nullptr); }

TEST(VEKRegistrationListingTest, EachTableListsWhatIsRegisteredWhileItIs) {
  const std::vector<bool> none;
  // Oldest first: the earlier registration is shadowed and the later one is in force.
  const std::vector<bool> stacked = {false, true};
  const auto componentName = [](const VEKComponentFactoryListing& iRow) { return iRow.name; };
  const auto lateType = [](const VEKImplementationListing& iRow) { return iRow.lateType; };
  // A text is identified by catalog and key together, so both are joined into one string, such as
  // "VEKListingCatalog:Key".
  const auto textKey = [](const VEKCatalogTextListing& iRow) {
    return iRow.catalog + ':' + iRow.key;
  };
  // Despite the lambda's name, this reads the name the type was registered under, not the row's
  // typeName field.
  const auto typeName = [](const VEKKnowledgeTypeListing& iRow) { return iRow.name; };
  {
    // The scoped objects end at the closing brace of this block, in reverse order of construction,
    // which removes their registrations before the final checks. An ASSERT that leaves early
    // removes them too.
    const sys::ScopedComponentFactory first("VEKListingComponent", &MakeObject);
    const sys::ScopedComponentFactory second("VEKListingComponent", &MakeObject);
    const sys::ScopedImplementation implementation("VEKListingLateType", IID_VEKIAlias,
                                                   &MakeObject);
    const sys::ScopedImplementation shadowing("VEKListingLateType", IID_VEKIAlias, &MakeObject);
    const sys::ScopedCatalogText text("VEKListingCatalog", "Key", "first");
    const sys::ScopedCatalogText newer("VEKListingCatalog", "Key", "second");
    VEKIType* type = mat::CreateKnowledgeType("VEKListingTypeName");
    ASSERT_NE(type, nullptr);
    const mat::ScopedKnowledgeType registered("VEKListingType", type);
    // Gives back the creation reference, so from here on the type depends on the registration to
    // stay alive while its row is read.
    type->Release();

    EXPECT_EQ(InForce(VEKListComponentFactories(), componentName, "VEKListingComponent"), stacked);
    EXPECT_EQ(InForce(VEKListImplementations(), lateType, "VEKListingLateType"), stacked);
    EXPECT_EQ(InForce(VEKListCatalogTexts(), textKey, "VEKListingCatalog:Key"), stacked);
    // Kept in a variable because found points into this vector and is read after the search.
    const std::vector<VEKKnowledgeTypeListing> types = VEKListKnowledgeTypes();
    EXPECT_EQ(InForce(types, typeName, "VEKListingType"), std::vector<bool>{true});
    const auto found = std::find_if(types.begin(), types.end(),
                                    [](const auto& iRow) { return iRow.name == "VEKListingType"; });
    ASSERT_NE(found, types.end());
    // The registered name and the type's own name differ on purpose, so a listing that mixed them
    // up would fail.
    EXPECT_EQ(found->typeName, "VEKListingTypeName");

    const std::vector<VEKCatalogTextListing> texts = VEKListCatalogTexts();
    std::vector<std::string> values;
    // Collects the shadowed text as well as the one in force, which shows that a newer text hides
    // the older without replacing it.
    for (const VEKCatalogTextListing& row : texts)
      if (row.catalog == "VEKListingCatalog") values.push_back(row.text);
    EXPECT_EQ(values, (std::vector<std::string>{"first", "second"}));
    const std::vector<VEKImplementationListing> implementations = VEKListImplementations();
    // This loop would pass with no matching row; the check of the flags above has already
    // established that there are two.
    for (const VEKImplementationListing& row : implementations) {
      if (row.lateType == "VEKListingLateType") {
        EXPECT_TRUE(row.iid == IID_VEKIAlias);
      }
    }
  }
  // The names are used by this test alone, so an empty result means its own registrations are
  // gone, whatever else the tables hold.
  EXPECT_EQ(InForce(VEKListComponentFactories(), componentName, "VEKListingComponent"), none);
  EXPECT_EQ(InForce(VEKListImplementations(), lateType, "VEKListingLateType"), none);
  EXPECT_EQ(InForce(VEKListCatalogTexts(), textKey, "VEKListingCatalog:Key"), none);
  EXPECT_EQ(InForce(VEKListKnowledgeTypes(), typeName, "VEKListingType"), none);
}

TEST(VEKRegistrationListingTest, MetaClassesAreListedOnceDeclared) {
  // Asked for before the listing is taken, since a meta-class is listed only once it has been
  // declared.
  const VEKMetaClass* object = VEKObject::MetaObject();
  const std::vector<const VEKMetaClass*> classes = VEKListMetaClasses();
  EXPECT_EQ(std::count(classes.begin(), classes.end(), object), 1);
  // The std::string on the left makes the comparison go by characters. Equal neighbours still
  // count as sorted, so this checks order and not that names are unique.
  EXPECT_TRUE(std::is_sorted(classes.begin(), classes.end(), [](const auto* a, const auto* b) {
    return std::string(a->ClassName()) < b->ClassName();
  }));
}

}  // namespace
