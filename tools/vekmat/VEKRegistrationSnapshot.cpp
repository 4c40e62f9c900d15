/*
 * Copies the platform's registration listings into plain rows and works out which rows one copy
 * has that another lacks. Take reads the listings one after another, using the list of
 * meta-classes it fetched first to turn interface identifiers into names. Added compares two such
 * copies, and its result is a snapshot too, so Empty can tell whether anything was found. Rows are
 * told apart by token, except classes, which carry none and go by name.
 */
#include "VEKRegistrationSnapshot.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>

#include <VEKMatFramework/VEKKnowledgeTypeListing.h>
#include <VEKSystem/VEKDictionaryDeclarations.h>
#include <VEKSystem/VEKMetaClass.h>
#include <VEKSystem/VEKRegistrationListing.h>
#include <VEKSystem/VEKSubscription.h>

namespace {

bool SameId(const IID& iFirst, const IID& iSecond) {
  return std::memcmp(&iFirst, &iSecond, sizeof(IID)) == 0;
}

// Keeps the order of iAfter and looks one way only: tokens {1, 2} before and {2, 3} after give the
// row of 3, while the vanished 1 goes unmentioned. Swap the arguments to find what was removed.
template <class Row>
std::vector<Row> AddedByToken(const std::vector<Row>& iBefore, const std::vector<Row>& iAfter) {
  std::set<std::uint64_t> known;
  for (const Row& row : iBefore) known.insert(row.token);
  std::vector<Row> added;
  for (const Row& row : iAfter)
    if (known.count(row.token) == 0) added.push_back(row);
  return added;
}

}  // namespace

VEKRegistrationSnapshot VEKRegistrationSnapshot::Take() {
  VEKRegistrationSnapshot snapshot;
  const std::vector<const VEKMetaClass*> metaClasses = VEKListMetaClasses();
  for (const VEKMetaClass* meta : metaClasses) {
    Class row{meta->ClassName(), meta->FrameworkName(), meta->LateType(), {}};
    // Starts at the parent, so the class itself is not among its bases, and climbs until a class
    // has no base.
    for (const VEKMetaClass* base = meta->BaseMetaClass(); base != nullptr;
         base = base->BaseMetaClass())
      row.bases.push_back(base->ClassName());
    snapshot.classes.push_back(row);
  }
  const auto interfaceName = [&](const IID& iIID) {
    for (const VEKMetaClass* meta : metaClasses)
      if (meta->Kind() == VEKClassKindInterface && SameId(meta->ClassId(), iIID))
        return std::string(meta->ClassName());
    // An interface nobody declared yet is shown by its identifier.
    char text[40];
    // The text takes 38 characters (32 digits, 4 hyphens, 2 braces) and a terminator, which fits
    // the 40 bytes.
    std::snprintf(text, sizeof text, "{%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x}",
                  static_cast<unsigned>(iIID.Data1), iIID.Data2, iIID.Data3, iIID.Data4[0],
                  iIID.Data4[1], iIID.Data4[2], iIID.Data4[3], iIID.Data4[4], iIID.Data4[5],
                  iIID.Data4[6], iIID.Data4[7]);
    return std::string(text);
  };
  for (const VEKImplementationListing& entry : VEKListImplementations()) {
    snapshot.implementations.push_back({entry.token, entry.lateType, entry.iid,
                                        interfaceName(entry.iid), std::string(), false,
                                        entry.inForce});
  }
  // The dictionary's declarations carry no token: each is matched with the
  // oldest registration of its late type and interface not matched yet.
  std::vector<Implementation*> byToken;
  // These pointers reach into snapshot.implementations, so that vector must not grow while they
  // are in use. Sorting them leaves the rows themselves in the order of the listing.
  for (Implementation& row : snapshot.implementations) byToken.push_back(&row);
  std::sort(byToken.begin(), byToken.end(),
            [](const Implementation* a, const Implementation* b) { return a->token < b->token; });
  for (const VEKDictionaryDeclaration& declaration : VEKListDictionaryDeclarations()) {
    if (declaration.interface == nullptr || declaration.implementation == nullptr) continue;
    for (Implementation* row : byToken) {
      // The flag also marks a row as taken. With tokens 5 and 9 for the same late type and
      // interface, the first such declaration claims 5 and the second 9; a declaration that finds
      // no free row changes nothing.
      if (row->fromDictionary || row->lateType != declaration.lateType ||
          !SameId(row->iid, declaration.interface->ClassId()))
        continue;
      row->fromDictionary = true;
      row->implementationClass = declaration.implementation->ClassName();
      break;
    }
  }
  for (const VEKComponentFactoryListing& entry : VEKListComponentFactories())
    snapshot.components.push_back({entry.token, entry.name, entry.inForce});
  for (const VEKCatalogTextListing& entry : VEKListCatalogTexts())
    snapshot.catalogTexts.push_back({entry.token, entry.catalog, entry.key, entry.text});
  for (const VEKKnowledgeTypeListing& entry : VEKListKnowledgeTypes())
    snapshot.knowledgeTypes.push_back({entry.token, entry.name, entry.typeName});
  for (const VEKSubscriptionListing& entry : VEKListSubscriptions())
    snapshot.subscriptions.push_back({entry.token, entry.notificationClass});
  return snapshot;
}

VEKRegistrationSnapshot VEKRegistrationSnapshot::Added(const VEKRegistrationSnapshot& iBefore,
                                                       const VEKRegistrationSnapshot& iAfter) {
  VEKRegistrationSnapshot added;
  // A class registered anew under a name iBefore already holds does not count as added, even if
  // its framework or bases differ.
  std::set<std::string> knownClasses;
  for (const Class& row : iBefore.classes) knownClasses.insert(row.name);
  for (const Class& row : iAfter.classes)
    if (knownClasses.count(row.name) == 0) added.classes.push_back(row);
  added.implementations = AddedByToken(iBefore.implementations, iAfter.implementations);
  added.components = AddedByToken(iBefore.components, iAfter.components);
  added.catalogTexts = AddedByToken(iBefore.catalogTexts, iAfter.catalogTexts);
  added.knowledgeTypes = AddedByToken(iBefore.knowledgeTypes, iAfter.knowledgeTypes);
  added.subscriptions = AddedByToken(iBefore.subscriptions, iAfter.subscriptions);
  return added;
}

// A list added to the struct must be tested here too, or its rows would go unnoticed.
bool VEKRegistrationSnapshot::Empty() const {
  return classes.empty() && implementations.empty() && components.empty() && catalogTexts.empty() &&
         knowledgeTypes.empty() && subscriptions.empty();
}
