/*
 * Takes snapshots of the process registries: meta-classes, component factories, implementations
 * and catalog texts. The three table listings work alike: ForEach passes each entry to a lambda
 * that fills a plain vector, then Released is called on the table's store before the vector is
 * returned. Entries that are not in force are listed too, with the flag that says so.
 */
#include <VEKSystem/VEKRegistrationListing.h>

#include "catalogs/VEKCatalogTextTable.h"
#include "object/VEKMetaClasses.h"
#include "registry/VEKComponentTable.h"
#include "registry/VEKImplementationTable.h"

std::vector<const VEKMetaClass*> VEKListMetaClasses() {
  const std::vector<VEKMetaClass*> metaClasses = VEKCopyMetaClasses();
  // A vector of pointers does not convert to a vector of const pointers, so the elements are
  // converted one by one through the iterator range.
  return std::vector<const VEKMetaClass*>(metaClasses.begin(), metaClasses.end());
}

std::vector<VEKComponentFactoryListing> VEKListComponentFactories() {
  std::vector<VEKComponentFactoryListing> listing;
  VEKComponents().ForEach(
      [&](std::uint64_t iToken, const std::string& iName, const auto&, bool iInForce) {
        listing.push_back({iToken, iName, iInForce});
      });
  // Comes after the last use of the table; the listing is the function's own by then.
  VEKComponentStore().Released();
  return listing;
}

std::vector<VEKImplementationListing> VEKListImplementations() {
  std::vector<VEKImplementationListing> listing;
  VEKImplementations().ForEach(
      [&](std::uint64_t iToken, const VEKImplementationKey& iKey, const auto&, bool iInForce) {
        listing.push_back({iToken, iKey.lateType, iKey.iid, iInForce});
      });
  VEKImplementationStore().Released();
  return listing;
}

std::vector<VEKCatalogTextListing> VEKListCatalogTexts() {
  std::vector<VEKCatalogTextListing> listing;
  VEKCatalogTexts().ForEach([&](std::uint64_t iToken,
                                const std::pair<std::string, std::string>& iKey,
                                const std::unique_ptr<VEKCatalogTextEntry>& iEntry, bool iInForce) {
    listing.push_back({iToken, iKey.first, iKey.second, iEntry->text, iInForce});
  });
  VEKCatalogTextStore().Released();
  return listing;
}
