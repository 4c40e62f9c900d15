#include "VEKLateTypeName.h"

#include <cstddef>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include <VEKSystem/VEKLibraryTable.h>

#include "VEKMsgCatalogHash.h"

namespace {

// The records by name, in an open-addressed table that readers search
// without a lock: a slot, once filled, never changes; a full table is
// replaced by a larger copy, and the tables replaced stay until the platform
// leaves, so that a reader still on one reads valid memory.
class LateTypeNames {
 public:
  LateTypeNames() : _current(new Table(kFirstSlots, nullptr)) {}
  ~LateTypeNames() { delete _current.load(std::memory_order_relaxed); }
  LateTypeNames(const LateTypeNames&) = delete;
  LateTypeNames& operator=(const LateTypeNames&) = delete;

  // Kept until the platform leaves, whatever it holds.
  bool Empty() const noexcept { return false; }

  const VEKLateTypeName& Intern(std::string_view iText) {
    const std::uint64_t hash = VEKMsgCatalogHash(iText);
    if (const VEKLateTypeName* found = _current.load(std::memory_order_acquire)->Find(iText, hash))
      return *found;
    const std::lock_guard<std::mutex> lock(_mutex);
    Table* table = _current.load(std::memory_order_relaxed);
    if (const VEKLateTypeName* found = table->Find(iText, hash)) return *found;
    _records.reserve(_records.size() + 1);
    auto made = std::make_unique<VEKLateTypeName>(std::string(iText));
    if (2 * (_records.size() + 1) > table->Size()) {
      auto larger = std::make_unique<Table>(2 * table->Size(), table);
      for (const std::unique_ptr<VEKLateTypeName>& record : _records)
        larger->Enter(record.get(), VEKMsgCatalogHash(record->String()));
      table = larger.release();
      _current.store(table, std::memory_order_release);
    }
    table->Enter(made.get(), hash);
    _records.push_back(std::move(made));
    return *_records.back();
  }

 private:
  static constexpr std::size_t kFirstSlots = 64;

  class Table {
   public:
    // iOlder: the table this one replaces, freed with it.
    Table(std::size_t iSlots, Table* iOlder)
        : _slots(new std::atomic<const VEKLateTypeName*>[iSlots]),
          _mask(iSlots - 1),
          _older(iOlder) {
      for (std::size_t i = 0; i < iSlots; ++i) _slots[i].store(nullptr, std::memory_order_relaxed);
    }
    std::size_t Size() const noexcept { return _mask + 1; }

    const VEKLateTypeName* Find(std::string_view iText, std::uint64_t iHash) const noexcept {
      for (std::size_t i = static_cast<std::size_t>(iHash) & _mask;; i = (i + 1) & _mask) {
        const VEKLateTypeName* held = _slots[i].load(std::memory_order_acquire);
        if (held == nullptr) return nullptr;
        if (std::string_view(held->String()) == iText) return held;
      }
    }
    // Under the writers' mutex, with room left.
    void Enter(const VEKLateTypeName* iRecord, std::uint64_t iHash) noexcept {
      std::size_t i = static_cast<std::size_t>(iHash) & _mask;
      while (_slots[i].load(std::memory_order_relaxed) != nullptr) i = (i + 1) & _mask;
      _slots[i].store(iRecord, std::memory_order_release);
    }

   private:
    std::unique_ptr<std::atomic<const VEKLateTypeName*>[]> _slots;
    std::size_t _mask;
    std::unique_ptr<Table> _older;
  };

  std::atomic<Table*> _current;
  std::mutex _mutex;  // for writers only
  std::vector<std::unique_ptr<VEKLateTypeName>> _records;
};

VEKLibraryTable<LateTypeNames> gLateTypeNames;

}  // namespace

const VEKLateTypeName& VEKInternLateType(const char* iText) {
  return gLateTypeNames.Get().Intern(iText != nullptr ? std::string_view(iText)
                                                      : std::string_view());
}

void VEKLeaveLateTypeNames() noexcept { gLateTypeNames.Leave(true); }
