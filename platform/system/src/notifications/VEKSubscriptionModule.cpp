#include "notifications/VEKSubscriptionModule.h"

#include <cstdint>
#include <cstring>

#include "lifetime/VEKModulePin.h"

VEKModulePin* VEKSubscriptionModuleOf(VEKNotificationCallback iCallback) {
  // The loader is asked by address; a function's address is its code's.
  std::uintptr_t address = 0;
  static_assert(sizeof(address) == sizeof(iCallback), "a function pointer is an address");
  std::memcpy(&address, &iCallback, sizeof(address));
  return VEKModulePin::ForCode(reinterpret_cast<const void*>(address));
}

VEKSubscriptionModuleHold::VEKSubscriptionModuleHold(VEKModulePin* iModule) noexcept
    : _module(iModule), _held(iModule == nullptr || iModule->AddUser()) {}

VEKSubscriptionModuleHold::~VEKSubscriptionModuleHold() {
  if (_module == nullptr) return;
  if (_held) {
    // The callback has returned into the platform (I2 of
    // VEKModuleLifetime.h): a close its module's last user queued may run
    // now, as after any registered call (I3).
    _module->DropUsers(1);
    VEKCloseQueuedModules(VEKClosePoint::kInsideRelease);
  }
  _module->Unref();
}
