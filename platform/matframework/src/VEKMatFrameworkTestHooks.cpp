// The framework's one pointer to the test kit's hooks (VEKMatFrameworkTestHooks.h).
#include <VEKMatFramework/VEKMatFrameworkTestHooks.h>

#include <atomic>

namespace {
std::atomic<const VEKMatFrameworkTestHooks*> gHooks{nullptr};
}  // namespace

const VEKMatFrameworkTestHooks* VEKInstallMatFrameworkTestHooks(
    const VEKMatFrameworkTestHooks* iHooks) noexcept {
  return gHooks.exchange(iHooks, std::memory_order_acq_rel);
}

const VEKMatFrameworkTestHooks* VEKMatFrameworkTestHooksInForce() noexcept {
  return gHooks.load(std::memory_order_acquire);
}
