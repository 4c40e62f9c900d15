// The framework's weak reference to the test kit's slot
// (VEKMatFrameworkTestHooks.h): null unless the test kit library was loaded
// with the framework.
#include <VEKMatFramework/VEKMatFrameworkTestHooks.h>

extern "C" __attribute__((weak, visibility("default")))
VEKMatFrameworkTestHooksSlot VEKMatFrameworkTestKitHooks;

const VEKMatFrameworkTestHooks* VEKMatFrameworkTestHooksInForce() noexcept {
  VEKMatFrameworkTestHooksSlot* const slot = &VEKMatFrameworkTestKitHooks;
  return slot != nullptr ? slot->load(std::memory_order_acquire) : nullptr;
}
