#include "VEKMDITrace.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include <VEKMatFramework/VEKIMaterialDomainInfo.h>
#include <VEKSystem/VEKRegistrationListing.h>

void VEKMDITrace::WriteNoManager(const char* iDisc, const std::string& iLateType) noexcept {
  try {
    VEKDebugTrace::Write(VEKDebugTrace::kRegistry, std::string("candidate ") + iDisc +
                                                       ": no row (no domain manager "
                                                       "implements VEKIMaterialDomainInfo for \"" +
                                                       iLateType + "\")");
  } catch (const std::bad_alloc&) {
  }
}

void VEKMDITrace::WriteAdded(const char* iDisc, std::size_t iRow, HRESULT iDescribed,
                             const VEKUnicodeString& iType, const VEKUnicodeString& iCatalog,
                             const VEKUnicodeString& iKey) noexcept {
  try {
    std::string text = std::string("candidate ") + iDisc + ": row " + std::to_string(iRow) +
                       ", type \"" + iType.Text() + "\", name from catalog \"" + iCatalog.Text() +
                       "\" key \"" + iKey.Text() + "\"";
    if (iDescribed != S_OK) {
      char result[16];
      std::snprintf(result, sizeof result, "0x%08x", static_cast<unsigned>(iDescribed));
      text += std::string(" (GetIntegrationInformation answered ") + result +
              ": the row keeps what it wrote)";
    }
    VEKDebugTrace::Write(VEKDebugTrace::kRegistry, text);
  } catch (const std::bad_alloc&) {
  }
}

void VEKMDITrace::WriteBuilt(const std::vector<std::string>& iRows,
                             const std::vector<std::string>& iAsked,
                             const std::vector<std::string>& iCandidates) noexcept {
  try {
    std::string text = "built with " + std::to_string(iRows.size()) + " rows:";
    for (std::size_t i = 0; i < iRows.size(); ++i)
      text += (i == 0 ? " " : ", ") + std::to_string(i + 1) + ' ' + iRows[i];
    VEKDebugTrace::Write(VEKDebugTrace::kRegistry, text);
    // A manager filed under a late type nothing asks for is never used: say
    // so, with the late types the registry asks for extensions.
    const auto listed = [](const std::vector<std::string>& iList, const std::string& iName) {
      return std::find(iList.begin(), iList.end(), iName) != iList.end();
    };
    std::string asked;
    for (std::size_t i = 0; i < iCandidates.size(); ++i)
      asked += (i == 0 ? "\"" : ", \"") + iCandidates[i] + '"';
    std::vector<std::string> unused;
    for (const VEKImplementationListing& entry : VEKListImplementations()) {
      if (entry.iid != IID_VEKIMaterialDomainInfo || listed(iAsked, entry.lateType) ||
          listed(iCandidates, entry.lateType) || listed(unused, entry.lateType))
        continue;
      unused.push_back(entry.lateType);
      VEKDebugTrace::Write(VEKDebugTrace::kRegistry,
                           "domain manager for \"" + entry.lateType +
                               "\" not used: the registry asks for extension domains only under " +
                               asked);
    }
  } catch (const std::bad_alloc&) {
  }
}
