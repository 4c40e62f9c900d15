#include "VEKMsgCatalogCache.h"

#include <cstdlib>
#include <memory>
#include <mutex>
#include <string_view>
#include <utility>
#include <vector>

#include <dlfcn.h>

#include <VEKSystem/VEKGetEnv.h>
#include <VEKSystem/VEKLibraryTable.h>

#ifndef VEK_CATALOG_DIRS_BESIDE_LIBRARY
#error "VEK_CATALOG_DIRS_BESIDE_LIBRARY must give the catalog directories relative to the library"
#endif

namespace {

// What remembering one missing name costs besides the name itself (a tree
// node and a string), and the most that the missing names may cost together.
constexpr std::size_t kMissingEntryCost = 64;
constexpr std::size_t kMissingBudget = 64 * 1024;

// An object of this library, whose address dladdr maps to the library's file.
const char kLibraryAnchor = 0;

// Calls iVisit with each non-empty entry of the ':'-separated iList until it
// answers true; true when one did.
template <typename Visit>
bool ForEachDirectory(std::string_view iList, Visit&& iVisit) {
  while (!iList.empty()) {
    const std::size_t colon = iList.find(':');
    const std::string_view entry = iList.substr(0, colon);
    if (!entry.empty() && iVisit(entry)) return true;
    if (colon == std::string_view::npos) break;
    iList.remove_prefix(colon + 1);
  }
  return false;
}

// The catalog directories installed beside this library, as a ':'-separated
// list: each relative entry of VEK_CATALOG_DIRS_BESIDE_LIBRARY taken from
// the directory that really holds the library (symbolic links resolved).
std::string FindDirectoriesBesideLibrary() {
  Dl_info info;
  if (dladdr(&kLibraryAnchor, &info) == 0 || info.dli_fname == nullptr) return std::string();
  std::string library = info.dli_fname;
  // Owned at once: copying it may throw std::bad_alloc.
  const std::unique_ptr<char, void (*)(void*)> real(realpath(info.dli_fname, nullptr), &std::free);
  if (real) library = real.get();
  const std::size_t slash = library.rfind('/');
  if (slash == std::string::npos) return std::string();
  const std::string libraryDirectory = library.substr(0, slash + 1);
  std::string directories;
  ForEachDirectory(VEK_CATALOG_DIRS_BESIDE_LIBRARY, [&](std::string_view iEntry) {
    if (!directories.empty()) directories += ':';
    if (iEntry.front() != '/') directories += libraryDirectory;
    directories += iEntry;
    return false;
  });
  return directories;
}

const std::string& DirectoriesBesideLibrary() {
  static const std::string directories = FindDirectoriesBesideLibrary();
  return directories;
}

}  // namespace

namespace {
VEKLibraryTable<VEKMsgCatalogCache> gCache;
}  // namespace

VEKMsgCatalogCache& VEKMsgCatalogCache::Get() { return gCache.Get(); }

void VEKMsgCatalogCache::Leave() noexcept { gCache.Leave(true); }

std::string_view VEKMsgCatalogCache::SearchPathInForce() {
  const char* const variable = VEKGetEnv("VEK_MSGCATALOG_PATH");
  return variable != nullptr ? variable : "";
}

std::shared_ptr<const VEKMsgCatalogCache::Texts> VEKMsgCatalogCache::Find(
    const std::string& iName) {
  const std::string_view searchPath = SearchPathInForce();
  {
    std::shared_lock<VEKReadMostlyLock> lock(_mutex);
    if (_searchPath == searchPath) {
      const auto found = _found.find(iName);
      if (found != _found.end()) return found->second;
      if (_missing.find(iName) != _missing.end()) return nullptr;
    }
  }
  std::string readFor(searchPath);
  std::shared_ptr<const Texts> loaded = Load(readFor, iName);
  std::unique_lock<VEKReadMostlyLock> lock(_mutex);
  if (_searchPath != readFor) {
    // Entries read for another search path are of no more use.
    _found.clear();
    _missing.clear();
    _missingBytes = 0;
    _searchPath = std::move(readFor);
  }
  if (loaded) return _found.emplace(iName, std::move(loaded)).first->second;
  RememberMissing(iName);
  return nullptr;
}

std::shared_ptr<const VEKMsgCatalogCache::Texts> VEKMsgCatalogCache::Load(
    const std::string& iSearchPath, const std::string& iName) {
  std::shared_ptr<const Texts> loaded;
  const auto tryDirectory = [&](std::string_view iDirectory) {
    std::string file(iDirectory);
    file += '/';
    file += iName;
    file += ".nls";
    Texts texts;
    if (!VEKMsgCatalogFile::Read(file, texts)) return false;
    loaded = std::make_shared<const Texts>(std::move(texts));
    return true;
  };
  if (!ForEachDirectory(iSearchPath, tryDirectory))
    ForEachDirectory(DirectoriesBesideLibrary(), tryDirectory);
  return loaded;
}

void VEKMsgCatalogCache::RememberMissing(const std::string& iName) {
  const std::size_t cost = iName.size() + kMissingEntryCost;
  if (cost > kMissingBudget) return;
  if (_missingBytes + cost > kMissingBudget) {
    _missing.clear();
    _missingBytes = 0;
  }
  if (_missing.insert(iName).second) _missingBytes += cost;
}
