// Internal: the catalogs a thread found last, kept by the thread itself, so
// that its next lookups of them take no lock (VEKMsgCatalogCache).
//
// Two catalogs are kept, so that code alternating between two is served as
// well as code using one. Each holds the catalog's name and texts (a
// reference of its own, so that the texts live on while the thread may still
// read them, whatever the cache drops meanwhile), the cache's version when
// they were found, and a copy of what showed then that the search path was
// in force (VEKMsgCatalogSearchPath::Watch). While the cache keeps that
// version and the copy still holds, the cache would answer the same texts
// for that name.
//
// Keeping a catalog costs two reference-count operations and copies, so a
// catalog is taken in only when it was found under the lock twice within
// the thread's last three such finds: a thread that goes round more
// catalogs than are kept pays nothing for them.
//
// Each thread's is made on its first catalog found and freed when the thread
// ends (a thread-specific key, deleted when the library leaves, so that no
// thread's exit calls into it afterwards); the thread that makes the library
// leave frees its own then, and threads that run on after that keep theirs
// until the process ends.
//
// Threading: a thread uses its own only.
#ifndef VEKSYSTEM_SRC_VEKMSGCATALOGLASTFOUND_H
#define VEKSYSTEM_SRC_VEKMSGCATALOGLASTFOUND_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "catalogs/VEKMsgCatalogHash.h"
#include "catalogs/VEKMsgCatalogSearchPath.h"
#include "catalogs/VEKMsgCatalogTexts.h"

class VEKMsgCatalogLastFound;
// The calling thread's, null until it is made; declared here so that a
// lookup reads it in place.
extern __thread VEKMsgCatalogLastFound* tVEKMsgCatalogLastFound
    __attribute__((visibility("hidden")));

class VEKMsgCatalogLastFound {
 public:
  /// The calling thread's, or null before its first catalog found.
  static const VEKMsgCatalogLastFound* OfThisThread() noexcept { return tVEKMsgCatalogLastFound; }

  /// For the calling thread: catalog iName has iTexts in the cache of
  /// version iVersion, with iWatch in force; it is kept if found so before
  /// (see above). Keeps nothing when memory runs out or the library has left.
  /// iEntry tells the cache's entry of iName apart from others while the
  /// version holds.
  static void Found(std::uint64_t iVersion, const VEKMsgCatalogSearchPath::Watch& iWatch,
                    const std::string& iName,
                    const std::shared_ptr<const VEKMsgCatalogTexts>& iTexts,
                    const void* iEntry) noexcept;

  /// The library leaves: the calling thread's is freed, and none is made
  /// any more.
  static void Leave() noexcept;

  /// The texts of catalog iName if kept here as the cache of version
  /// iVersion would answer them now; null otherwise.
  const VEKMsgCatalogTexts* TextsOf(std::uint64_t iVersion,
                                    const std::string& iName) const noexcept {
    for (const Kept& kept : _kept)
      if (kept.Holds(iVersion, iName)) return kept.texts.get();
    return nullptr;
  }

 private:
  struct Kept {
    bool Holds(std::uint64_t iVersion, const std::string& iName) const noexcept {
      return version == iVersion && VEKMsgCatalogSameText(name, iName) && watch.Holds();
    }
    std::uint64_t version = 0;  // no cache has it
    VEKMsgCatalogSearchPath::Watch watch;
    std::string name;
    std::shared_ptr<const VEKMsgCatalogTexts> texts;
  };
  void TakeIn(std::uint64_t iVersion, const VEKMsgCatalogSearchPath::Watch& iWatch,
              const std::string& iName,
              const std::shared_ptr<const VEKMsgCatalogTexts>& iTexts) noexcept;

  Kept _kept[2];
  std::size_t _older = 0;  // the one the next catalog taken in replaces
  // The cache entries last found under the lock and not kept, with the
  // cache's version then.
  struct Seen {
    std::uint64_t version = 0;
    const void* entry = nullptr;
  };
  Seen _seen[2];
};

#endif  // VEKSYSTEM_SRC_VEKMSGCATALOGLASTFOUND_H
