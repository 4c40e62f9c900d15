// Internal: the names of catalogs that no directory of the search path
// holds, remembered so that a lookup of such a name costs no file system
// search. At most kCapacity names of at most kMaxNameBytes each are kept, so
// that ever new names cannot grow it without bound; past that, a new name
// takes the place of one not looked up since the clock hand last passed it
// (the CLOCK approximation of least recently used): names in use stay, and
// each new name costs the same whatever came before, with no moment where
// everything is forgotten at once.
//
// Threading: Contains may run on several threads at once (it only sets an
// atomic mark); Remember and Clear need the caller's exclusive lock.
#ifndef VEKSYSTEM_SRC_VEKMSGCATALOGMISSINGNAMES_H
#define VEKSYSTEM_SRC_VEKMSGCATALOGMISSINGNAMES_H

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

class VEKMsgCatalogMissingNames {
 public:
  /// The most names kept, and the longest name kept (a longer one is looked
  /// for again each time).
  static constexpr std::size_t kCapacity = 8192;
  static constexpr std::size_t kMaxNameBytes = 256;

  /// Whether iName is remembered; marks it as used.
  bool Contains(std::string_view iName) const noexcept;
  /// Remembers iName, in place of an unused name when full. Throws
  /// std::bad_alloc when memory runs out, with iName not remembered.
  void Remember(const std::string& iName);
  /// Forgets every name.
  void Clear() noexcept;
  /// Whether no name is remembered.
  bool Empty() const noexcept { return _names.empty(); }

 private:
  struct Name {
    Name(std::uint64_t iHash, std::string iText) : hash(iHash), text(std::move(iText)) {}
    std::uint64_t hash;
    std::string text;
    mutable std::atomic<bool> used{false};
  };
  static constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;

  // The slot of _index that holds iName, or the empty slot where it would go.
  std::size_t SlotOf(std::uint64_t iHash, std::string_view iName) const noexcept;
  void Insert(std::uint32_t iPosition) noexcept;
  void Erase(std::uint32_t iPosition) noexcept;
  // The position a new name takes when the table is full.
  std::uint32_t Victim() noexcept;

  std::deque<Name> _names;  // in the clock's order; elements never move
  // Positions in _names, open-addressed by hash (kEmpty: no name); a power of
  // two at least twice kCapacity once anything is remembered.
  std::vector<std::uint32_t> _index;
  std::size_t _hand = 0;
};

#endif  // VEKSYSTEM_SRC_VEKMSGCATALOGMISSINGNAMES_H
