#include "VEKLateTypeName.h"

#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string_view>
#include <unordered_map>

#include <VEKSystem/VEKLibraryTable.h>
#include <VEKSystem/VEKReadMostlyLock.h>

namespace {

// The records by name; each key views its own record's text.
class LateTypeNames {
 public:
  // Kept until the platform leaves, whatever it holds.
  bool Empty() const noexcept { return false; }

  const VEKLateTypeName& Intern(std::string_view iText) {
    {
      std::shared_lock<VEKReadMostlyLock> lock(_mutex);
      const auto found = _byName.find(iText);
      if (found != _byName.end()) return *found->second;
    }
    auto made = std::make_unique<VEKLateTypeName>(std::string(iText));
    std::unique_lock<VEKReadMostlyLock> lock(_mutex);
    const auto entered = _byName.emplace(std::string_view(made->String()), std::move(made));
    return *entered.first->second;
  }

 private:
  mutable VEKReadMostlyLock _mutex;
  std::unordered_map<std::string_view, std::unique_ptr<VEKLateTypeName>> _byName;
};

VEKLibraryTable<LateTypeNames> gLateTypeNames;

}  // namespace

const VEKLateTypeName& VEKInternLateType(const char* iText) {
  return gLateTypeNames.Get().Intern(iText != nullptr ? std::string_view(iText)
                                                      : std::string_view());
}

void VEKLeaveLateTypeNames() noexcept { gLateTypeNames.Leave(true); }
