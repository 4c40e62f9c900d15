// Internal: the process-wide cache of message catalog files, by catalog name,
// for the search path in force (VEKMsgCatalogSearchPath).
//
// A catalog found is read once and kept while VEK_MSGCATALOG_PATH keeps its
// value; when the value changes, what was kept is dropped and files are read
// again. A file that changed while it was read is not kept: its texts answer
// the call that read it, and the next call reads it again. Names of catalogs
// that were not found are remembered within a fixed budget
// (VEKMsgCatalogMissingNames), so that ever new names cannot grow the cache
// without bound while names in use stay remembered.
//
// Threading: safe from several threads at once. A lookup while the search
// path is unchanged, of a catalog kept or of a name remembered missing, takes
// a shared lock only (VEKReadMostlyLock: lookups on several threads write no
// common memory) and reads no environment variable; files are read with no
// lock held.
#ifndef VEKSYSTEM_SRC_VEKMSGCATALOGCACHE_H
#define VEKSYSTEM_SRC_VEKMSGCATALOGCACHE_H

#include <cstdint>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <string_view>

#include <VEKSystem/internal/VEKLibraryTable.h>
#include <VEKSystem/internal/VEKReadMostlyLock.h>

#include "catalogs/VEKMsgCatalogFile.h"
#include "catalogs/VEKMsgCatalogHashTable.h"
#include "catalogs/VEKMsgCatalogMissingNames.h"
#include "catalogs/VEKMsgCatalogSearchPath.h"

class VEKMsgCatalogCache;
// Where the cache lives (VEKMsgCatalogCache.cpp); declared here so that a
// lookup reaches it without a call.
extern VEKLibraryTable<VEKMsgCatalogCache> gVEKMsgCatalogCache;

class VEKMsgCatalogCache {
 public:
  /// The texts of a catalog by key.
  using Texts = VEKMsgCatalogTexts;

  /// The process-wide cache, built on first use. It goes when the platform
  /// library leaves (Leave); a use after that, from other libraries'
  /// exit-time code, builds it anew.
  static VEKMsgCatalogCache& Get() { return gVEKMsgCatalogCache.Get(); }
  /// The platform library leaves: the cache and what it read go with it.
  static void Leave() noexcept;

  /// Whether the cache holds nothing read or remembered.
  bool Empty() const { return _found.Empty() && _missing.Empty(); }

  /// Calls iUse(text) with the text of iKey in catalog iName, under the
  /// cache's lock when the catalog is kept, and gives what it returns; false
  /// when the catalog or the key is missing. iIsFileName(iName) tells whether
  /// iName may name a file; it is asked only when the cache knows nothing of
  /// iName. iUse must not use the cache. Throws std::bad_alloc when memory
  /// runs out; nothing is kept for iName then.
  template <class IsFileName, class Use>
  bool UseText(const std::string& iName, std::string_view iKey, IsFileName&& iIsFileName,
               Use&& iUse) {
    std::shared_ptr<const VEKMsgCatalogSearchPath::Directories> directories;
    std::uint64_t generation;
    {
      std::shared_lock<VEKReadMostlyLock> lock(_mutex);
      if (_searchPath.Unchanged()) {
        if (const auto* found = _found.Find(iName)) return UseIn(**found, iKey, iUse);
        if (_missing.Contains(iName)) return false;
        directories = _searchPath.GetDirectories();
        generation = _generation;
      }
    }
    if (!directories) {
      std::unique_lock<VEKReadMostlyLock> lock(_mutex);
      TakeInSearchPath();
      if (const auto* found = _found.Find(iName)) return UseIn(**found, iKey, iUse);
      if (_missing.Contains(iName)) return false;
      directories = _searchPath.GetDirectories();
      generation = _generation;
    }
    if (!iIsFileName(iName)) return false;
    const std::shared_ptr<const Texts> texts = Find(*directories, generation, iName);
    return texts != nullptr && UseIn(*texts, iKey, iUse);
  }

  /// The directories searched now, in order (see VEKMsgCatalogSearchPath).
  static VEKMsgCatalogSearchPath::Directories CurrentDirectories() {
    return VEKMsgCatalogSearchPath::Current();
  }

 private:
  template <class T>
  friend class VEKLibraryTable;
  VEKMsgCatalogCache() = default;

  template <class Use>
  static bool UseIn(const Texts& iTexts, std::string_view iKey, Use& iUse) {
    const VEKUnicodeString* const text = iTexts.Find(iKey);
    return text != nullptr && iUse(*text);
  }
  // Takes in the value of VEK_MSGCATALOG_PATH; drops what was kept when it
  // changed. Called with the lock held exclusively.
  void TakeInSearchPath();
  // Reads catalog iName from the first of iDirectories that holds it and
  // keeps what was read (or that it is missing) if the search path is still
  // that of iGeneration; null when no directory holds it.
  std::shared_ptr<const Texts> Find(const VEKMsgCatalogSearchPath::Directories& iDirectories,
                                    std::uint64_t iGeneration, const std::string& iName);

  VEKReadMostlyLock _mutex;
  VEKMsgCatalogSearchPath _searchPath;
  std::uint64_t _generation = 0;  // counts the search paths taken in
  VEKMsgCatalogHashTable<std::shared_ptr<const Texts>> _found;
  VEKMsgCatalogMissingNames _missing;
};

#endif  // VEKSYSTEM_SRC_VEKMSGCATALOGCACHE_H
