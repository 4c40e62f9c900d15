#include "VEKRegistrationGate.h"

#include <thread>

#include "VEKModulePin.h"

VEKRegistrationGate::VEKRegistrationGate(const void* iCode) noexcept
    : _module(VEKBaseUnknown::ModulePin::ForCode(iCode)) {}

VEKRegistrationGate::~VEKRegistrationGate() {
  if (_module != nullptr) _module->Unref();
}

void VEKRegistrationGate::Retire() noexcept {
  _retired.store(true, std::memory_order_seq_cst);
  // Calls in flight hold the module open, so this cannot be the module's own
  // unloading waiting for them; they end soon.
  while (_inFlight.load(std::memory_order_seq_cst) != 0) std::this_thread::yield();
}

VEKRegistrationGate::Pass::Pass(VEKRegistrationGate& iGate) noexcept : _gate(iGate) {
  if (_gate._module != nullptr) {
    _pinned = _gate._module->AddUser();
    if (!_pinned) return;
  }
  // Counted first, then checked: Retire sets the mark first, then waits for
  // the count, so one of the two always sees the other.
  _gate._inFlight.fetch_add(1, std::memory_order_seq_cst);
  _open = !_gate._retired.load(std::memory_order_seq_cst);
  if (!_open) _gate._inFlight.fetch_sub(1, std::memory_order_seq_cst);
}

VEKRegistrationGate::Pass::~Pass() {
  if (_open) _gate._inFlight.fetch_sub(1, std::memory_order_seq_cst);
  if (_pinned) _gate._module->DropUser();
}

void VEKRegistrationGate::Pass::KeepModuleFor(VEKBaseUnknown* iMade) const noexcept {
  if (iMade == nullptr || !_open || _gate._module == nullptr) return;
  iMade->KeepModule(_gate._module);
}
