#include "object/VEKLateTypeName.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include <VEKSystem/internal/VEKLibraryTable.h>

#include "catalogs/VEKMsgCatalogHash.h"

namespace {

// Numbers the tables of names made in the process, so that what a thread
// remembers of one is never taken for another built at its address.
std::atomic<std::uint64_t> gLastTableNumber{0};

// The records by name, in an open-addressed table that readers search
// without a lock: a slot, once filled, never changes; a full table is
// replaced by a larger copy, and the tables replaced stay until the platform
// leaves, so that a reader still on one reads valid memory.
class LateTypeNames {
 public:
  LateTypeNames()
      : _current(new Table(kFirstSlots, nullptr)),
        _number(gLastTableNumber.fetch_add(1, std::memory_order_relaxed) + 1) {}
  ~LateTypeNames() { delete _current.load(std::memory_order_relaxed); }
  LateTypeNames(const LateTypeNames&) = delete;
  LateTypeNames& operator=(const LateTypeNames&) = delete;

  // Kept until the platform leaves, whatever it holds.
  bool Empty() const noexcept { return false; }
  // This table's number in the process, never 0.
  std::uint64_t Number() const noexcept { return _number; }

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
  const std::uint64_t _number;
  std::mutex _mutex;  // for writers only
  std::vector<std::unique_ptr<VEKLateTypeName>> _records;
};

VEKLibraryTable<LateTypeNames> gLateTypeNames;

// The name this thread interned last, by the caller's pointer: a caller
// mostly passes the same text (a literal) again and again. The record lives
// as long as the table of that number; the text at the pointer is compared
// again, as the caller may have changed it since.
struct LastInterned {
  const char* text;
  const VEKLateTypeName* record;
  std::uint64_t table;
};
thread_local LastInterned tLastInterned{nullptr, nullptr, 0};

}  // namespace

const VEKLateTypeName& VEKInternLateType(const char* iText) {
  LateTypeNames& names = gLateTypeNames.Get();
  if (iText == nullptr) return names.Intern(std::string_view());
  LastInterned& last = tLastInterned;
  if (last.text == iText && last.table == names.Number() &&
      std::strcmp(last.record->Text(), iText) == 0)
    return *last.record;
  const VEKLateTypeName& record = names.Intern(iText);
  last = LastInterned{iText, &record, names.Number()};
  return record;
}

void VEKLeaveLateTypeNames() noexcept { gLateTypeNames.Leave(true); }
