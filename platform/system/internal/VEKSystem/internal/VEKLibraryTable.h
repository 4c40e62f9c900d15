/// @file
/// VEKLibraryTable: where a platform library keeps a process-wide table. The
/// table is built on first use, so that other libraries' static initialisation
/// may already use it, and freed when its library leaves (unload or process
/// exit), so that loading and unloading the library again and again leaves
/// nothing behind. A table that still holds registrations then is kept until
/// the last one is removed (other libraries' exit-time destructors may still
/// remove theirs), and a table asked for after it was freed is built anew.
///
/// Threading: Get may be called from several threads at once. Leave and
/// Released run while the library leaves, when no other thread uses it.
#ifndef VEKSYSTEM_VEKLIBRARYTABLE_H
#define VEKSYSTEM_VEKLIBRARYTABLE_H

#include <atomic>

/// Holds a T (with `bool Empty() const`) for one platform library. Declare it
/// at namespace scope: its constant initialisation and trivial destruction
/// keep it usable before and after every other static object.
template <class T>
class VEKLibraryTable {
 public:
  constexpr VEKLibraryTable() noexcept = default;
  VEKLibraryTable(const VEKLibraryTable&) = delete;
  VEKLibraryTable& operator=(const VEKLibraryTable&) = delete;

  /// The table, built on first use.
  T& Get() {
    T* table = _table.load(std::memory_order_acquire);
    if (table != nullptr) return *table;
    T* built = new T;
    if (_table.compare_exchange_strong(table, built, std::memory_order_acq_rel)) return *built;
    delete built;  // another thread built it first
    return *table;
  }

  /// The table, or null when it was never built (or was freed): for callers
  /// that must not allocate and have nothing to do in an absent table.
  T* Find() const noexcept { return _table.load(std::memory_order_acquire); }

  /// The library leaves: frees the table now if it is empty (or whatever it
  /// holds when iEvenIfFull), otherwise when Released finds it empty.
  void Leave(bool iEvenIfFull = false) noexcept {
    _leaving.store(true, std::memory_order_release);
    FreeIf(iEvenIfFull);
  }

  /// To call after each removal: frees the table once it is empty if the
  /// library has left.
  void Released() noexcept {
    if (_leaving.load(std::memory_order_acquire)) FreeIf(false);
  }

 private:
  void FreeIf(bool iEvenIfFull) noexcept {
    T* table = _table.load(std::memory_order_acquire);
    if (table == nullptr || !(iEvenIfFull || table->Empty())) return;
    if (_table.compare_exchange_strong(table, nullptr, std::memory_order_acq_rel)) delete table;
  }

  std::atomic<T*> _table{nullptr};
  std::atomic<bool> _leaving{false};
};

#endif  // VEKSYSTEM_VEKLIBRARYTABLE_H
