#include <VEKSystem/VEKDictionaryDeclarations.h>

#include <map>
#include <mutex>
#include <utility>

#include <VEKSystem/internal/VEKLibraryTable.h>

#include "registry/VEKDictionaryDeclarationLog.h"

namespace {

// Keyed by dictionary token, which grows with every entry: the map's order
// is the order of declaration.
struct DeclarationLog {
  std::mutex mutex;
  std::map<std::uint64_t, VEKDictionaryDeclaration> byToken;
  bool Empty() const { return byToken.empty(); }
};

// Leaves with the platform library once empty, so that libraries unloaded at
// exit can still forget their entries.
VEKLibraryTable<DeclarationLog> gLog;

DeclarationLog& Log() { return gLog.Get(); }

}  // namespace

void VEKLogDictionaryDeclaration(std::uint64_t iToken, VEKDictionaryDeclaration iDeclaration) {
  DeclarationLog& log = Log();
  std::lock_guard<std::mutex> lock(log.mutex);
  log.byToken.emplace(iToken, std::move(iDeclaration));
}

void VEKForgetDictionaryDeclaration(std::uint64_t iToken) noexcept {
  // Needs no memory: a log never built holds nothing to forget.
  if (DeclarationLog* log = gLog.Find()) {
    std::lock_guard<std::mutex> lock(log->mutex);
    log->byToken.erase(iToken);
  }
  gLog.Released();
}

void VEKLeaveDictionaryDeclarations() noexcept { gLog.Leave(); }

std::vector<VEKDictionaryDeclaration> VEKListDictionaryDeclarations() {
  DeclarationLog& log = Log();
  std::lock_guard<std::mutex> lock(log.mutex);
  std::vector<VEKDictionaryDeclaration> declarations;
  declarations.reserve(log.byToken.size());
  for (const auto& entry : log.byToken) declarations.push_back(entry.second);
  return declarations;
}
