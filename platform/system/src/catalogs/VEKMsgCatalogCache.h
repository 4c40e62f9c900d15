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
// common memory) and reads no environment variable; a lookup of a catalog
// the thread keeps takes no lock (VEKMsgCatalogLastFound); files are read
// with no lock held.
#ifndef VEKSYSTEM_SRC_VEKMSGCATALOGCACHE_H
#define VEKSYSTEM_SRC_VEKMSGCATALOGCACHE_H

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>

#include <VEKSystem/internal/VEKLibraryTable.h>
#include <VEKSystem/internal/VEKReadMostlyLock.h>
#include <VEKSystem/internal/VEKThreadStripe.h>

#include "catalogs/VEKMsgCatalogFile.h"
#include "catalogs/VEKMsgCatalogHashTable.h"
#include "catalogs/VEKMsgCatalogLastFound.h"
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

  /// What iUse(text) gives, with text the text of iKey in catalog iName, or
  /// null when the catalog or the key is missing. iUse is called once,
  /// under the cache's shared lock when the catalog is kept or remembered
  /// missing; what it gives is built in the caller's place. iIsFileName(iName)
  /// tells whether iName may name a file; it is asked only when the cache
  /// knows nothing of iName. iUse must be short and must not use the cache.
  /// Throws std::bad_alloc when memory runs out; nothing is kept for iName
  /// then. Callers ask TextFoundLast first: UseText does not.
  template <class IsFileName, class Use>
  std::invoke_result_t<Use&, const VEKUnicodeString*> UseText(const std::string& iName,
                                                              std::string_view iKey,
                                                              IsFileName&& iIsFileName,
                                                              Use&& iUse) {
    {
      const SharedReader reader(_mutex);
      if (_searchPath.Unchanged()) {
        if (const Texts* texts = KeptTexts(iName)) return iUse(texts->Find(iKey));
        if (_missing.Contains(iName)) return iUse(nullptr);
      }
    }
    return UseTextFromFile(iName, iKey, iIsFileName, iUse);
  }

  /// The text of iKey in catalog iName when the calling thread keeps that
  /// catalog (VEKMsgCatalogLastFound) as the cache would still answer it;
  /// null otherwise (the key or the catalog missing, or not known so). Takes
  /// no lock; the text stays valid until the thread's next lookup.
  const VEKUnicodeString* TextFoundLast(const std::string& iName,
                                        std::string_view iKey) const noexcept {
    const VEKMsgCatalogLastFound* const last = VEKMsgCatalogLastFound::OfThisThread();
    if (last == nullptr) return nullptr;
    const Texts* const texts = last->TextsOf(_version.load(std::memory_order_acquire), iName);
    return texts != nullptr ? texts->Find(iKey) : nullptr;
  }

  /// The directories searched now, in order (see VEKMsgCatalogSearchPath).
  static VEKMsgCatalogSearchPath::Directories CurrentDirectories() {
    return VEKMsgCatalogSearchPath::Current();
  }

 private:
  template <class T>
  friend class VEKLibraryTable;
  VEKMsgCatalogCache() = default;

  static std::uint64_t NextVersion() noexcept;

  // The shared side of the lock, taken with the thread's stripe found once.
  class SharedReader {
   public:
    explicit SharedReader(VEKReadMostlyLock& iLock) noexcept
        : _lock(iLock), _slot(VEKThisThreadSlot()) {
      _lock.LockSharedAt(_slot);
    }
    ~SharedReader() { _lock.UnlockSharedAt(_slot); }
    SharedReader(const SharedReader&) = delete;
    SharedReader& operator=(const SharedReader&) = delete;

   private:
    VEKReadMostlyLock& _lock;
    const std::size_t _slot;
  };

  // The texts of catalog iName if it is kept, null otherwise; the calling
  // thread is told of them (VEKMsgCatalogLastFound::Found). Called with the
  // lock held (either side).
  const Texts* KeptTexts(const std::string& iName) const noexcept {
    const std::shared_ptr<const Texts>* const found = _found.Find(iName);
    if (found == nullptr) return nullptr;
    VEKMsgCatalogLastFound::Found(_version.load(std::memory_order_relaxed), _searchPath.Watched(),
                                  iName, *found, found);
    return found->get();
  }

  // UseText past what the shared lock answers: takes in a changed search
  // path, then reads the catalog's file with no lock held.
  template <class IsFileName, class Use>
  std::invoke_result_t<Use&, const VEKUnicodeString*> UseTextFromFile(const std::string& iName,
                                                                      std::string_view iKey,
                                                                      IsFileName& iIsFileName,
                                                                      Use& iUse) {
    std::shared_ptr<const VEKMsgCatalogSearchPath::Directories> directories;
    std::uint64_t generation;
    {
      std::unique_lock<VEKReadMostlyLock> lock(_mutex);
      TakeInSearchPath();
      if (const Texts* texts = KeptTexts(iName)) return iUse(texts->Find(iKey));
      if (_missing.Contains(iName)) return iUse(nullptr);
      directories = _searchPath.GetDirectories();
      generation = _generation;
    }
    if (!iIsFileName(iName)) return iUse(nullptr);
    const std::shared_ptr<const Texts> texts = Find(*directories, generation, iName);
    return iUse(texts != nullptr ? texts->Find(iKey) : nullptr);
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
  // Changes whenever _found does and is never the same for two caches, so
  // that what a thread remembers of _found holds while it is unchanged
  // (VEKMsgCatalogLastFound). Changed under the exclusive lock, read
  // without the lock.
  std::atomic<std::uint64_t> _version{NextVersion()};
  using Found = VEKMsgCatalogHashTable<std::shared_ptr<const Texts>>;
  Found _found;
  VEKMsgCatalogMissingNames _missing;
};

#endif  // VEKSYSTEM_SRC_VEKMSGCATALOGCACHE_H
