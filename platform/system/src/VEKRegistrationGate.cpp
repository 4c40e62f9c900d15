#include "VEKRegistrationGate.h"

#include <thread>

#include "VEKModulePin.h"

VEKRegistrationGate::VEKRegistrationGate(const void* iCode) noexcept
    : _module(VEKModulePin::ForCode(iCode)) {}

VEKRegistrationGate::~VEKRegistrationGate() {
  if (_module != nullptr) _module->Unref();
}

void VEKRegistrationGate::Retire() noexcept {
  _retired.store(true, std::memory_order_seq_cst);
  // Calls in flight hold the module open, so this cannot be the module's own
  // unloading waiting for them; they end soon. A call counted on a stripe
  // already read has seen the mark, so it never runs the code.
  for (const Stripe& stripe : _calls)
    while (stripe.inFlight.load(std::memory_order_seq_cst) != 0) std::this_thread::yield();
}

bool VEKRegistrationGate::TryEnter() noexcept {
  // Counted first, then checked: Retire sets the mark first, then waits for
  // the counts, so one of the two always sees the other.
  std::atomic<int>& mine = _calls[VEKThreadStripe()].inFlight;
  mine.fetch_add(1, std::memory_order_seq_cst);
  if (!_retired.load(std::memory_order_seq_cst)) return true;
  mine.fetch_sub(1, std::memory_order_seq_cst);
  return false;
}

bool VEKRegistrationGate::TryEnterHeld() noexcept {
  if (_module == nullptr || !_module->PlatformLoaded() || _module->Departed()) return false;
  return TryEnter();
}

void VEKRegistrationGate::Leave() noexcept {
  _calls[VEKThreadStripe()].inFlight.fetch_sub(1, std::memory_order_seq_cst);
}

VEKRegistrationGate::Pass::Pass(VEKRegistrationGate& iGate) noexcept : _gate(iGate) {
  if (_gate._module != nullptr) {
    _pinned = _gate._module->AddUser();
    if (!_pinned) return;
  }
  _open = _gate.TryEnter();
}

VEKRegistrationGate::Pass::~Pass() {
  if (_open) _gate.Leave();
  if (!_pinned) return;
  _gate._module->DropUser();
  // The registered call has returned: a close its module's last user queued
  // may run now.
  VEKCloseLeftModules(nullptr);
}

void VEKRegistrationGate::Pass::KeepModuleFor(VEKBaseUnknown* iMade) const noexcept {
  if (iMade == nullptr || !_open || _gate._module == nullptr) return;
  iMade->KeepModule(_gate._module);
}
