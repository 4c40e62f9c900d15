// Internal: the process-wide cache of message catalog files, by catalog name,
// for the search path in force.
//
// The search path is the directories of VEK_MSGCATALOG_PATH (separated by
// ':', empty entries skipped), then the catalog directory installed beside
// this library, found from the library's own location so that a moved
// installation still finds its catalogs. The first directory holding a
// regular file NAME.nls gives catalog NAME.
//
// A catalog found is read once and kept while VEK_MSGCATALOG_PATH keeps its
// value; when the value changes, what was kept is dropped and files are read
// again. The cache holds one copy of the search path, whatever the number of
// names. Names of catalogs that were not found are remembered within a fixed
// budget (past it, the remembered names are forgotten and looked for again),
// so that ever new names cannot grow the cache without bound.
//
// Threading: safe from several threads at once. A lookup of a catalog already
// kept takes a shared lock only (VEKReadMostlyLock: lookups on several
// threads write no common memory); files are read with no lock held.
#ifndef VEKSYSTEM_SRC_VEKMSGCATALOGCACHE_H
#define VEKSYSTEM_SRC_VEKMSGCATALOGCACHE_H

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <shared_mutex>
#include <string>
#include <string_view>

#include <VEKSystem/VEKReadMostlyLock.h>

#include "VEKMsgCatalogFile.h"

class VEKMsgCatalogCache {
 public:
  /// The texts of a catalog by key.
  using Texts = VEKMsgCatalogFile::Texts;

  /// The process-wide cache, built on first use. It goes when the platform
  /// library leaves (Leave); a use after that, from other libraries'
  /// exit-time code, builds it anew.
  static VEKMsgCatalogCache& Get();
  /// The platform library leaves: the cache and what it read go with it.
  static void Leave() noexcept;

  /// Whether the cache holds nothing read or remembered.
  bool Empty() const { return _found.empty() && _missing.empty(); }

  /// The texts of catalog iName (a file name without its ".nls" ending), or
  /// null when no directory of the search path holds it. Throws
  /// std::bad_alloc when memory runs out; nothing is kept for iName then.
  std::shared_ptr<const Texts> Find(const std::string& iName);

  /// Calls iUse(text) with the text of iKey in catalog iName, under the
  /// cache's shared lock when the catalog is kept, and gives what it returns;
  /// false when the catalog or the key is missing. iUse must not use the
  /// cache. Throws as Find does.
  template <class Use>
  bool UseText(const std::string& iName, std::string_view iKey, Use&& iUse) {
    const std::string_view searchPath = SearchPathInForce();
    {
      std::shared_lock<VEKReadMostlyLock> lock(_mutex);
      if (_searchPath == searchPath) {
        const auto found = _found.find(iName);
        if (found != _found.end()) return UseIn(*found->second, iKey, iUse);
        if (_missing.find(iName) != _missing.end()) return false;
      }
    }
    const std::shared_ptr<const Texts> texts = Find(iName);
    return texts != nullptr && UseIn(*texts, iKey, iUse);
  }

 private:
  template <class T>
  friend class VEKLibraryTable;
  VEKMsgCatalogCache() = default;

  // Reads catalog iName from the first directory of iSearchPath, then of the
  // directories beside the library, that holds it; null when none does.
  static std::shared_ptr<const Texts> Load(const std::string& iSearchPath,
                                           const std::string& iName);
  // The value of VEK_MSGCATALOG_PATH now, empty when it is unset.
  static std::string_view SearchPathInForce();
  template <class Use>
  static bool UseIn(const Texts& iTexts, std::string_view iKey, Use& iUse) {
    const auto found = iTexts.find(iKey);
    return found != iTexts.end() && iUse(found->second);
  }
  // Remembers that iName was not found. Called with the lock held exclusively.
  void RememberMissing(const std::string& iName);

  VEKReadMostlyLock _mutex;
  std::string _searchPath;  // the value of VEK_MSGCATALOG_PATH the entries were read for
  std::map<std::string, std::shared_ptr<const Texts>, std::less<>> _found;
  std::set<std::string, std::less<>> _missing;
  std::size_t _missingBytes = 0;  // estimated memory of _missing
};

#endif  // VEKSYSTEM_SRC_VEKMSGCATALOGCACHE_H
