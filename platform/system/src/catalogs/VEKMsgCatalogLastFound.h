// Internal: the catalog a thread found last, kept by the thread itself, so
// that its next lookup of that catalog takes no lock (VEKMsgCatalogCache).
//
// It holds the catalog's name and texts (a reference of its own, so that the
// texts live on while the thread may still read them, whatever the cache
// drops meanwhile), the cache's version when they were found, and a copy of
// what showed then that the search path was in force
// (VEKMsgCatalogSearchPath::Watch). While the cache keeps that version and
// the copy still holds, the cache would answer the same texts for that name.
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

#include <cstdint>
#include <memory>
#include <string>

#include "catalogs/VEKMsgCatalogHash.h"
#include "catalogs/VEKMsgCatalogSearchPath.h"
#include "catalogs/VEKMsgCatalogTexts.h"

class VEKMsgCatalogLastFound;
// The calling thread's, null until it is made; declared here so that a
// lookup reads it in place.
extern __thread VEKMsgCatalogLastFound* tVEKMsgCatalogLastFound __attribute__((visibility("hidden")));

class VEKMsgCatalogLastFound {
 public:
  /// The calling thread's, or null before its first catalog found.
  static const VEKMsgCatalogLastFound* OfThisThread() noexcept { return tVEKMsgCatalogLastFound; }

  /// Remembers for the calling thread that catalog iName has iTexts in the
  /// cache of version iVersion, with iWatch in force. Remembers nothing, and
  /// forgets what it held, when memory runs out or the library has left.
  static void Remember(std::uint64_t iVersion, const VEKMsgCatalogSearchPath::Watch& iWatch,
                       const std::string& iName,
                       const std::shared_ptr<const VEKMsgCatalogTexts>& iTexts) noexcept;

  /// The library leaves: the calling thread's is freed, and none is made
  /// any more.
  static void Leave() noexcept;

  /// Whether this holds the texts of catalog iName as the cache of version
  /// iVersion would answer them now.
  bool Holds(std::uint64_t iVersion, const std::string& iName) const noexcept {
    return _version == iVersion && VEKMsgCatalogSameText(_name, iName) &&
           _watch.Holds();
  }
  const VEKMsgCatalogTexts& Texts() const noexcept { return *_texts; }

 private:
  std::uint64_t _version = 0;  // no cache has it
  VEKMsgCatalogSearchPath::Watch _watch;
  std::string _name;
  std::shared_ptr<const VEKMsgCatalogTexts> _texts;
};

#endif  // VEKSYSTEM_SRC_VEKMSGCATALOGLASTFOUND_H
