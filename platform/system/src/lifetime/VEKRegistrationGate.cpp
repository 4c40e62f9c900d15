#include "lifetime/VEKRegistrationGate.h"

#include <VEKSystem/VEKFatalError.h>

#include "lifetime/VEKModulePin.h"
#include "registry/VEKRegisteredCode.h"

VEKRegistrationGate::VEKRegistrationGate(const void* iCode)
    : _module(VEKModulePin::ForCode(iCode)) {}

VEKRegistrationGate::~VEKRegistrationGate() {
  if (_module != nullptr) _module->Unref();
}

void VEKRegistrationGate::Retire() noexcept {
  _retired.store(true, std::memory_order_seq_cst);
  // Calls in flight hold the module open, so this cannot be the module's own
  // unloading waiting for them; they end soon. A call counted on a stripe
  // already read has seen the mark, so it never runs the code.
  _calls.WaitUntilEmpty();
}

VEKRegistrationGate::Pass::Pass(VEKRegistrationGate& iGate) noexcept
    : _gate(iGate), _slot(VEKThisThreadSlot()) {
  if (_gate._module != nullptr) {
    _pinned = _gate._module->AddUser();
    if (!_pinned) return;
  }
  _open = _gate.TryEnterAt(_slot);
}

void VEKRegistrationGate::Pass::DropCallUser(VEKModulePin* iModule) noexcept {
  // The registered call has returned into the platform (I2); a close its
  // module's last user queued may run now (I3).
  iModule->DropUsers(1);
  VEKCloseQueuedModulesInsideRelease();
}

void VEKReportSelfRemoval(const std::string& iName) noexcept {
  VEKFatalError("AssertionFailed:registration not removed from inside its own call",
                iName.c_str(), "removed from inside its own call", "on the same thread",
                __FILE__, __LINE__);
}
