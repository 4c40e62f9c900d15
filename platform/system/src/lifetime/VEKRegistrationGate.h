// Internal: what every registration of code (a creation function, a component
// factory, an implementation maker) carries so that its code never runs
// unmapped. A call passes the gate: it holds the module of the code open
// (VEKModulePin) and counts itself in flight; an object the call
// made keeps the module open until it is destroyed. Retiring the registration
// (when it leaves its table) waits until no call of it is running.
//
// Code that never leaves (in the main program or in this library) needs no
// module held: such a call only counts itself, on its thread's stripe of the
// gate (VEKReaderStripes), so that calls on several threads write no common
// memory and, on a stripe of the thread's own, take no locked instruction.
//
// Threading: calls may pass the gate from several threads while another one
// retires it; Retire blocks (it does not spin) until the last call leaves. A
// call must not retire its own registration: it would wait for itself, so
// the retiring caller asks EnteredByThisThread first and reports it.
#ifndef VEKSYSTEM_SRC_VEKREGISTRATIONGATE_H
#define VEKSYSTEM_SRC_VEKREGISTRATIONGATE_H

#include <atomic>
#include <memory>
#include <optional>

#include <VEKSystem/VEKBaseUnknown.h>
#include <VEKSystem/internal/VEKThreadStripe.h>

#include "lifetime/VEKModulePin.h"

class VEKRegistrationGate {
 public:
  // iCode is the registered code, or an address inside the module that
  // registered it. Throws std::bad_alloc when that module cannot be
  // recorded, so that the registration fails instead of outliving it.
  explicit VEKRegistrationGate(const void* iCode);
  ~VEKRegistrationGate();
  VEKRegistrationGate(const VEKRegistrationGate&) = delete;
  VEKRegistrationGate& operator=(const VEKRegistrationGate&) = delete;

  // Refuses new calls and waits, blocked, until the calls in flight have
  // ended.
  void Retire() noexcept;
  // True when this thread is inside a call of this gate (known for a thread
  // on a stripe of its own, see VEKThreadStripe.h; false otherwise).
  bool EnteredByThisThread() const noexcept { return _calls.EnteredByThisThread(); }

  // True when a call must hold a module open (see Pass).
  bool HoldsModule() const noexcept { return _module != nullptr; }
  // The module holding the code, or null for code that never leaves.
  const VEKModulePin* Module() const noexcept { return _module; }
  // For code that holds no module: counts one call in flight unless the gate
  // is retired (then false, and nothing counted). May be called under a
  // table's lock, as it calls no loader. iSlot: VEKThisThreadSlot(), found
  // once by the caller and kept by its Pass.
  bool TryEnterAt(std::size_t iSlot) noexcept { return _calls.TryEnterAt(iSlot, _retired); }
  // The same for code whose module the platform holds (VEKLoadPlugin): the
  // counted call alone keeps the module, since unloading retires the
  // module's registrations, which waits for their calls, before it lets the
  // module close. False, with nothing counted, for any other module's code.
  bool TryEnterHeldAt(std::size_t iSlot) noexcept {
    if (_module == nullptr || !_module->PlatformLoaded() || _module->Departed()) return false;
    if (!TryEnterAt(iSlot)) return false;
    _module->PlatformHold()->StartCall(iSlot);
    return true;
  }

  // One call of the registered code, for the lifetime of the pass.
  class Pass {
   public:
    explicit Pass(VEKRegistrationGate& iGate) noexcept;
    // Takes over a call that TryEnterAt or TryEnterHeldAt counted at iSlot
    // (iEntered true), or none.
    Pass(VEKRegistrationGate& iGate, bool iEntered, std::size_t iSlot) noexcept
        : _gate(iGate), _slot(iSlot), _open(iEntered) {}
    // Inline: every registered call ends here, and most pinned nothing.
    ~Pass() {
      if (_open) _gate.LeaveAt(_slot);
      if (_pinned) DropCallUser(_gate._module);
    }
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;

    // False when the code may not be called: retired, or its module gone.
    explicit operator bool() const noexcept { return _open; }
    // Makes iMade (made by the code) keep the module open until destroyed.
    // Inline: most objects a plugin's code makes are of its own classes,
    // which keep the module already.
    void KeepModuleFor(VEKBaseUnknown* iMade) const noexcept {
      VEKModulePin* const module = _gate._module;
      if (iMade == nullptr || !_open || module == nullptr) return;
      const VEKPlatformHold* const held = module->PlatformHold();
      if (held != nullptr ? held->IsClassBlock(_slot, iMade) : VEKIsClassPinnedBlock(iMade, module))
        return;
      iMade->KeepModule(module);
    }

   private:
    // Apart from ~Pass, so that a call that pinned nothing pays nothing of it.
    __attribute__((noinline)) static void DropCallUser(VEKModulePin* iModule) noexcept;

    VEKRegistrationGate& _gate;
    std::size_t _slot;  // this thread's (VEKThisThreadSlot)
    bool _pinned = false;
    bool _open = false;
  };

 private:
  void LeaveAt(std::size_t iSlot) noexcept { _calls.LeaveAt(iSlot); }

  VEKModulePin* const _module;  // null: code that never leaves
  std::atomic<bool> _retired{false};
  VEKReaderStripes _calls;  // calls in flight, by the caller's stripe
};

// One call of the code registered under iKey in iTable (an entry with a
// `gate`), entered for the length of this object. Code that never leaves is
// entered under the table's shared lock with no copy of its entry: the entry
// lives while its call is counted, since removal waits for it; so is the code
// of a plugin the platform holds, as holding it calls no loader. Another
// plugin's entry is copied out and entered with its module held, outside
// every lock of ours (the loader may be called).
template <class Entry>
class VEKRegisteredCall {
 public:
  template <class Table, class Key>
  VEKRegisteredCall(Table& iTable, const Key& iKey) {
    const Entry* entered = nullptr;
    const std::size_t slot = VEKThisThreadSlot();
    const bool known = VisitAt(iTable, slot, iKey, [&](const std::shared_ptr<const Entry>& iEntry) {
      if (!iEntry) return false;
      if (!iEntry->gate.HoldsModule() ? iEntry->gate.TryEnterAt(slot)
                                      : iEntry->gate.TryEnterHeldAt(slot))
        entered = iEntry.get();
      else if (iEntry->gate.HoldsModule())
        _pinned = iEntry;
      else
        return false;
      return true;
    });
    if (!known) return;
    _entry = entered != nullptr ? entered : _pinned.get();
    if (entered != nullptr)
      _pass.emplace(_entry->gate, true, slot);
    else
      _pass.emplace(_entry->gate);
  }
  VEKRegisteredCall(const VEKRegisteredCall&) = delete;
  VEKRegisteredCall& operator=(const VEKRegisteredCall&) = delete;

  // Whether an entry was found and its code may be called.
  explicit operator bool() const noexcept { return _pass && *_pass; }
  // The entry; only while this object is true.
  const Entry& operator*() const noexcept { return *_entry; }
  const Entry* operator->() const noexcept { return _entry; }
  // Keeps the entry's module open for as long as iMade lives.
  void KeepModuleFor(VEKBaseUnknown* iMade) const noexcept { _pass->KeepModuleFor(iMade); }

 private:
  // The table's VisitAt, where it has one (its read then takes no second
  // look at the thread's slot), else its Visit.
  template <class Table, class Key, class Visitor>
  static auto VisitAt(Table& iTable, std::size_t iSlot, const Key& iKey, Visitor&& iVisit)
      -> decltype(iTable.VisitAt(iSlot, iKey, std::forward<Visitor>(iVisit), false)) {
    return iTable.VisitAt(iSlot, iKey, std::forward<Visitor>(iVisit), false);
  }
  template <class Table, class Key, class Visitor, class... Unused>
  static bool VisitAt(Table& iTable, std::size_t, const Key& iKey, Visitor&& iVisit, Unused...) {
    return iTable.Visit(iKey, std::forward<Visitor>(iVisit), false);
  }

  std::shared_ptr<const Entry> _pinned;
  const Entry* _entry = nullptr;
  std::optional<VEKRegistrationGate::Pass> _pass;  // left before the copy goes
};

#endif  // VEKSYSTEM_SRC_VEKREGISTRATIONGATE_H
