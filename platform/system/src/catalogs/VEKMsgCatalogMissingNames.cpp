/*
 * Remembers names in a fixed number of places, found through a hash index. _names holds the names
 * and their marks, while _index holds only positions into it and is probed linearly by SlotOf, on
 * which lookup, insertion and removal all rest. Once _names is full, Remember picks a place with
 * Victim, takes it out of the index, overwrites it and indexes it again.
 */
#include "catalogs/VEKMsgCatalogMissingNames.h"

#include <utility>

#include "catalogs/VEKMsgCatalogHash.h"

namespace {
// With 8192 names at most, 16384 slots are never more than half full, so a probe always meets an
// empty slot and ends.
constexpr std::size_t kIndexSize = 2 * VEKMsgCatalogMissingNames::kCapacity;
static_assert((kIndexSize & (kIndexSize - 1)) == 0, "the index size is a power of two");
}  // namespace

std::size_t VEKMsgCatalogMissingNames::SlotOf(std::uint64_t iHash,
                                              std::string_view iName) const noexcept {
  const std::size_t mask = _index.size() - 1;
  for (std::size_t slot = static_cast<std::size_t>(iHash) & mask;; slot = (slot + 1) & mask) {
    const std::uint32_t position = _index[slot];
    if (position == kEmpty) return slot;
    const Name& name = _names[position];
    if (name.hash == iHash && name.text == iName) return slot;
  }
}

bool VEKMsgCatalogMissingNames::Contains(std::string_view iName) const noexcept {
  if (_index.empty()) return false;
  const std::uint32_t position = _index[SlotOf(VEKMsgCatalogHash(iName), iName)];
  if (position == kEmpty) return false;
  const Name& name = _names[position];
  // Read first: lookups of a name already marked write no shared memory.
  if (!name.used.load(std::memory_order_relaxed)) name.used.store(true, std::memory_order_relaxed);
  return true;
}

void VEKMsgCatalogMissingNames::Insert(std::uint32_t iPosition) noexcept {
  _index[SlotOf(_names[iPosition].hash, _names[iPosition].text)] = iPosition;
}

// Linear probing without tombstones: the names after the freed slot that
// would no longer be found move back into it.
void VEKMsgCatalogMissingNames::Erase(std::uint32_t iPosition) noexcept {
  const std::size_t mask = _index.size() - 1;
  std::size_t hole = SlotOf(_names[iPosition].hash, _names[iPosition].text);
  _index[hole] = kEmpty;
  for (std::size_t slot = (hole + 1) & mask; _index[slot] != kEmpty; slot = (slot + 1) & mask) {
    // Example with mask 7: slots 3, 4, 5 hold names of homes 3, 3, 5 and slot 3 is freed. At slot
    // 4 the distances are 1 and 1, so its name moves to 3 and the hole becomes 4; at slot 5 they
    // are 0 and 1, so that name stays.
    const std::size_t home = static_cast<std::size_t>(_names[_index[slot]].hash) & mask;
    // Moves back when its home does not lie cyclically in (hole, slot].
    if (((slot - home) & mask) >= ((slot - hole) & mask)) {
      _index[hole] = _index[slot];
      _index[slot] = kEmpty;
      hole = slot;
    }
  }
}

std::uint32_t VEKMsgCatalogMissingNames::Victim() noexcept {
  // Ends within one round and a step: if every name is marked, the first round clears the marks
  // and the name it started from is taken.
  for (;;) {
    Name& name = _names[_hand];
    const std::size_t position = _hand;
    _hand = (_hand + 1) % _names.size();
    if (!name.used.load(std::memory_order_relaxed)) return static_cast<std::uint32_t>(position);
    name.used.store(false, std::memory_order_relaxed);
  }
}

void VEKMsgCatalogMissingNames::Remember(const std::string& iName) {
  if (iName.size() > kMaxNameBytes) return;
  if (_index.empty()) _index.assign(kIndexSize, kEmpty);
  const std::uint64_t hash = VEKMsgCatalogHash(iName);
  if (_index[SlotOf(hash, iName)] != kEmpty) return;
  if (_names.size() < kCapacity) {
    _names.emplace_back(hash, iName);
    Insert(static_cast<std::uint32_t>(_names.size() - 1));
    return;
  }
  std::string text(iName);  // may throw: nothing changed yet
  const std::uint32_t victim = Victim();
  // Must come before the name is overwritten, since Erase finds the slot by the old hash and text.
  Erase(victim);
  Name& name = _names[victim];
  name.hash = hash;
  name.text = std::move(text);
  // Starts unmarked, but the hand has just passed it, so a lookup has almost a full round to mark
  // it.
  name.used.store(false, std::memory_order_relaxed);
  Insert(victim);
}

void VEKMsgCatalogMissingNames::Clear() noexcept {
  _names.clear();
  // An empty index makes Contains answer false at once and Remember build it anew.
  _index.clear();
  _hand = 0;
}
