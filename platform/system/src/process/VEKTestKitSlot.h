// Internal: where the platform finds the test kit's hooks
// (VEKSystemTestHooks.h): a weak reference, null unless the test kit library
// was loaded with the platform.
//
// Threading: the test kit installs its hooks with release; VEKTestHooks reads
// them with acquire, on any thread.
#ifndef VEKSYSTEM_SRC_VEKTESTKITSLOT_H
#define VEKSYSTEM_SRC_VEKTESTKITSLOT_H

#include <atomic>

#include <VEKSystem/internal/VEKSystemTestHooks.h>

// The test kit's slot (VEKSystemTestHooks.h): a weak reference, null unless
// the test kit library was loaded with the platform.
extern "C" __attribute__((weak, visibility("default")))
VEKSystemTestHooksSlot VEKSystemTestKitHooks;
// The test kit's hooks, null unless it is loaded and installed them.
inline const VEKSystemTestHooks* VEKTestHooks() noexcept {
  VEKSystemTestHooksSlot* const slot = &VEKSystemTestKitHooks;
  return slot != nullptr ? slot->load(std::memory_order_acquire) : nullptr;
}

#endif  // VEKSYSTEM_SRC_VEKTESTKITSLOT_H
