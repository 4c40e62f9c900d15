// Internal: a table of values by text key that only grows until it is
// cleared: the texts of a catalog file by key, the catalogs read by name.
// Open-addressed by hash: a lookup hashes the key once, with no division,
// and compares the whole key only with an entry of the same hash, so that its
// cost does not grow with the number of keys.
//
// Threading: lookups may run on several threads at once while nothing is
// added or cleared; Add and Clear need the caller's exclusive access.
#ifndef VEKSYSTEM_SRC_VEKMSGCATALOGHASHTABLE_H
#define VEKSYSTEM_SRC_VEKMSGCATALOGHASHTABLE_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "catalogs/VEKMsgCatalogHash.h"

template <class Value>
class VEKMsgCatalogHashTable {
 public:
  /// Enters iValue under iKey unless iKey is there already; gives the value
  /// in force for iKey (the first one entered). Throws std::bad_alloc when
  /// memory runs out, with the table as it was.
  const Value& Add(std::string iKey, Value iValue) {
    // Room first, so that a failure leaves the table as it was.
    if ((_entries.size() + 1) * 2 > _slots.size()) Grow();
    const std::uint64_t hash = VEKMsgCatalogHash(iKey);
    const std::size_t slot = SlotOf(hash, iKey);
    if (_slots[slot] == 0) {
      _entries.push_back(Entry{hash, std::move(iKey), std::move(iValue)});
      _slots[slot] = static_cast<std::uint32_t>(_entries.size());
    }
    return _entries[_slots[slot] - 1].value;
  }

  /// The value of iKey, or null when the table lacks it. Valid until the
  /// table is changed.
  const Value* Find(std::string_view iKey) const noexcept {
    const Entry* const entry = FindEntry(iKey);
    return entry != nullptr ? &entry->value : nullptr;
  }

  /// The same with the key held for it, so that a caller may remember both
  /// (valid until the table is changed); both null when the table lacks iKey.
  struct Found {
    const std::string* key;
    const Value* value;
  };
  Found FindWithKey(std::string_view iKey) const noexcept {
    const Entry* const entry = FindEntry(iKey);
    return entry != nullptr ? Found{&entry->key, &entry->value} : Found{nullptr, nullptr};
  }

  /// Removes every entry.
  void Clear() noexcept {
    _entries.clear();
    _slots.clear();
  }

  /// The number of keys.
  std::size_t Size() const noexcept { return _entries.size(); }
  bool Empty() const noexcept { return _entries.empty(); }

 private:
  struct Entry {
    std::uint64_t hash;
    std::string key;
    Value value;
  };

  const Entry* FindEntry(std::string_view iKey) const noexcept {
    if (_slots.empty()) return nullptr;
    const std::uint32_t held = _slots[SlotOf(VEKMsgCatalogHash(iKey), iKey)];
    return held != 0 ? &_entries[held - 1] : nullptr;
  }

  // The slot where iKey is or would go.
  std::size_t SlotOf(std::uint64_t iHash, std::string_view iKey) const noexcept {
    const std::size_t mask = _slots.size() - 1;
    for (std::size_t slot = static_cast<std::size_t>(iHash) & mask;; slot = (slot + 1) & mask) {
      const std::uint32_t held = _slots[slot];
      if (held == 0) return slot;
      const Entry& entry = _entries[held - 1];
      if (entry.hash == iHash && VEKMsgCatalogSameText(entry.key, iKey)) return slot;
    }
  }

  void Grow() {
    std::vector<std::uint32_t> slots(_slots.empty() ? 16 : _slots.size() * 2, 0);
    const std::size_t mask = slots.size() - 1;
    for (std::size_t i = 0; i < _entries.size(); ++i) {
      std::size_t slot = static_cast<std::size_t>(_entries[i].hash) & mask;
      while (slots[slot] != 0) slot = (slot + 1) & mask;
      slots[slot] = static_cast<std::uint32_t>(i + 1);
    }
    _slots = std::move(slots);
  }

  std::vector<Entry> _entries;
  // Position + 1 of an entry in _entries, 0 for an empty slot; the size is a
  // power of two at least twice the number of entries.
  std::vector<std::uint32_t> _slots;
};

#endif  // VEKSYSTEM_SRC_VEKMSGCATALOGHASHTABLE_H
