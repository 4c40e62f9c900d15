/*
 * Open-addressing hash table from key to text. Slots hold one-based indexes into _entries, 0
 * meaning free, and Find and Add share SlotOf's linear probe.
 */
#include "VEKMsgCatalogTexts.h"

#include <utility>

#include "VEKMsgCatalogHash.h"

// Needs a non-empty, power-of-two table; the probe ends because Add keeps at least half the slots
// free.
std::size_t VEKMsgCatalogTexts::SlotOf(std::uint64_t iHash, std::string_view iKey) const noexcept {
  const std::size_t mask = _slots.size() - 1;
  for (std::size_t slot = static_cast<std::size_t>(iHash) & mask;; slot = (slot + 1) & mask) {
    const std::uint32_t held = _slots[slot];
    if (held == 0) return slot;
    const Entry& entry = _entries[held - 1];
    if (entry.hash == iHash && entry.key == iKey) return slot;
  }
}

const std::string* VEKMsgCatalogTexts::Find(std::string_view iKey) const noexcept {
  if (_slots.empty()) return nullptr;
  const std::uint32_t held = _slots[SlotOf(VEKMsgCatalogHash(iKey), iKey)];
  return held != 0 ? &_entries[held - 1].text : nullptr;
}

void VEKMsgCatalogTexts::Grow() {
  std::vector<std::uint32_t> slots(_slots.empty() ? 16 : _slots.size() * 2, 0);
  const std::size_t mask = slots.size() - 1;
  for (std::size_t i = 0; i < _entries.size(); ++i) {
    // Entries already have distinct keys, so the stored hash suffices and no key is compared.
    std::size_t slot = static_cast<std::size_t>(_entries[i].hash) & mask;
    while (slots[slot] != 0) slot = (slot + 1) & mask;
    slots[slot] = static_cast<std::uint32_t>(i + 1);
  }
  _slots = std::move(slots);
}

// Eight entries fit in 16 slots; a ninth makes 18 > 16 and doubles the table to 32.
void VEKMsgCatalogTexts::Add(std::string iKey, std::string iText) {
  // Room first, so that a failure leaves the table as it was.
  if ((_entries.size() + 1) * 2 > _slots.size()) Grow();
  const std::uint64_t hash = VEKMsgCatalogHash(iKey);
  const std::size_t slot = SlotOf(hash, iKey);
  // The first text added for a key wins.
  if (_slots[slot] != 0) return;
  _entries.push_back(Entry{hash, std::move(iKey), std::move(iText)});
  _slots[slot] = static_cast<std::uint32_t>(_entries.size());
}
