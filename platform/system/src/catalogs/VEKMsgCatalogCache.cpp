/*
 * Fills the cache from the catalog files and empties it when the search path changes. Find reads
 * with no lock held, then locks and keeps its result only if the generation its caller noted is
 * still current. Each change to _found is followed by a new version, so TextFoundLast stops
 * matching what threads remembered.
 */
#include "catalogs/VEKMsgCatalogCache.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <utility>

#include "trace/VEKSystemTrace.h"

VEKLibraryTable<VEKMsgCatalogCache> gVEKMsgCatalogCache;

std::uint64_t VEKMsgCatalogCache::NextVersion() noexcept {
  // Shared by all caches, so one rebuilt after Leave never repeats an earlier version; the first
  // is 1.
  static std::atomic<std::uint64_t> last{0};
  return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

void VEKMsgCatalogCache::Leave() noexcept {
  VEKMsgCatalogLastFound::Leave();
  gVEKMsgCatalogCache.Leave(true);
}

void VEKMsgCatalogCache::TakeInSearchPath() {
  if (_searchPath.Unchanged() || !_searchPath.TakeIn()) return;
  // Entries read for another search path are of no more use.
  _found.Clear();
  _version.store(NextVersion(), std::memory_order_release);
  _missing.Clear();
  ++_generation;
}

std::shared_ptr<const VEKMsgCatalogCache::Texts> VEKMsgCatalogCache::Find(
    const VEKMsgCatalogSearchPath::Directories& iDirectories, std::uint64_t iGeneration,
    const std::string& iName) {
  // A read that finds no catalog leaves the texts untouched, so one object
  // serves every directory.
  auto texts = std::make_shared<Texts>();
  std::shared_ptr<Texts> loaded;
  VEKMsgCatalogFile::Outcome outcome = VEKMsgCatalogFile::Outcome::kNone;
  for (const std::string& directory : iDirectories) {
    std::string file(directory);
    file += '/';
    file += iName;
    file += ".nls";
    outcome = VEKMsgCatalogFile::Read(file, *texts);
    if (outcome != VEKMsgCatalogFile::Outcome::kNone) {
      VEKSystemTrace::CatalogRead(iName, file);
      loaded = std::move(texts);
      break;
    }
  }
  if (!loaded) VEKSystemTrace::CatalogMissing(iName, iDirectories);
  if (outcome == VEKMsgCatalogFile::Outcome::kChanging) return loaded;
  std::unique_lock<VEKReadMostlyLock> lock(_mutex);
  if (iGeneration != _generation) return loaded;
  if (loaded) {
    // If two threads read the same catalog at once, Add keeps the first one's texts and both
    // callers get those.
    const std::shared_ptr<const Texts>& kept = _found.Add(iName, std::move(loaded));
    _version.store(NextVersion(), std::memory_order_release);
    return kept;
  }
  // Reached only when no directory gave a catalog.
  _missing.Remember(iName);
  return nullptr;
}
