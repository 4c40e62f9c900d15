/*
 * Turns the framework's constant tables into lists that are built once and then shared. Services
 * folds the flat rows into one entry per service on its first call, and FindService hands out
 * pointers into that list, which stay valid because it is not changed afterwards. CandidateList
 * words the names that ExtensionCandidates keeps.
 */
#include "VEKFrameworkNames.h"

#include <VEKMatFramework/VEKMatServiceTable.h>
#include <VEKMatInterfaces/VEKMDIKnownNames.h>

#include <cstring>
#include <iterator>

const std::vector<VEKFrameworkNames::Service>& VEKFrameworkNames::Services() {
  // The rows of one service follow one another in the framework's table.
  static const std::vector<Service> services = [] {
    std::vector<Service> grouped;
    for (const VEKMatServiceUse* row : VEKMatServiceTable::kAll) {
      // Only the last group is compared, so rows of one service that stood apart would make two
      // entries, of which FindService returns the first.
      const bool sameService = !grouped.empty() &&
                               std::strcmp(grouped.back().name, row->service) == 0 &&
                               grouped.back().lateType == row->lateType;
      if (!sameService) grouped.push_back({row->service, row->lateType, {}});
      grouped.back().asks.push_back({row->interfaceName, row->iid, row->metaObject});
    }
    return grouped;
  }();
  return services;
}

const VEKFrameworkNames::Service* VEKFrameworkNames::FindService(const std::string& iName,
                                                                 bool iLateType) {
  for (const Service& service : Services())
    if (service.lateType == iLateType && iName == service.name) return &service;
  return nullptr;
}

const std::vector<std::string>& VEKFrameworkNames::ExtensionCandidates() {
  static const std::vector<std::string> candidates(
      std::begin(VEKMDIKnownNames::kExtensionCandidates),
      std::end(VEKMDIKnownNames::kExtensionCandidates));
  return candidates;
}

std::string VEKFrameworkNames::CandidateList() {
  const std::vector<std::string>& candidates = ExtensionCandidates();
  std::string list;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    // Two names are joined by " and " alone; a single one gets no separator.
    if (i > 0) list += i + 1 == candidates.size() ? " and " : ", ";
    list += "'" + candidates[i] + "'";
  }
  return list;
}
