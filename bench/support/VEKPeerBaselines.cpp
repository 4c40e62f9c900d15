/*
 * Wraps single shared_ptr and weak_ptr operations, and a plain loop over callbacks, in functions
 * defined apart from their callers. None keeps state of its own: ownership lives in the pointers
 * passed in and returned.
 */
#include "support/VEKPeerBaselines.h"

// The payload leaves room for one virtual table pointer; the build stops if the sizes differ.
static_assert(sizeof(VEKPeerSharedObject) == sizeof(VEKBaseUnknown),
              "the shared object stands for a base object of the same size");

VEKPeerSharedObject::VEKPeerSharedObject() noexcept : _payload() {}

VEKPeerSharedObject::~VEKPeerSharedObject() = default;

std::shared_ptr<VEKPeerSharedObject> VEKPeerMakeShared() {
  return std::make_shared<VEKPeerSharedObject>();
}

void VEKPeerDropShared(std::shared_ptr<VEKPeerSharedObject>& ioShared) noexcept {
  ioShared.reset();
}

std::weak_ptr<VEKPeerSharedObject> VEKPeerMakeWeak(
    const std::shared_ptr<VEKPeerSharedObject>& iShared) noexcept {
  return iShared;
}

void VEKPeerDropWeak(std::weak_ptr<VEKPeerSharedObject>& ioWeak) noexcept { ioWeak.reset(); }

std::shared_ptr<VEKPeerSharedObject> VEKPeerLock(
    const std::weak_ptr<VEKPeerSharedObject>& iWeak) noexcept {
  return iWeak.lock();
}

int VEKPeerCallAll(const std::vector<std::function<void(void*)>>& iCallbacks,
                   void* iNotification) {
  int ran = 0;
  for (const std::function<void(void*)>& callback : iCallbacks) {
    // An empty std::function throws std::bad_function_call here, ending the loop.
    callback(iNotification);
    ++ran;
  }
  return ran;
}
