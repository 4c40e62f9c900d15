#include "lifetime/VEKDeferredDrops.h"

#include <atomic>
#include <cstddef>

#include <VEKSystem/internal/VEKOs.h>

#include "lifetime/VEKModulePin.h"

namespace {

struct DeferredDrop {
  VEKModulePin* pin;  // a reference, or null for a free slot
  long users;
};

// Trivially destructible, so that no exit-time handler of the thread holds
// this library; the thread's end gives the users back through gDropKey.
constexpr std::size_t kSlots = 16;
struct ThreadDrops {
  DeferredDrop of[kSlots];
  bool keyed;
};
thread_local ThreadDrops tDrops = {};

// Gives a thread's users back when it ends: its thread function has
// returned by then. Deleted when the library leaves.
struct DropKey {
  DropKey() noexcept { made = VEKOsMakeThreadExitHook(key, &AtThreadEnd); }
  ~DropKey() {
    if (made.exchange(false)) VEKOsDropThreadExitHook(key);
  }
  DropKey(const DropKey&) = delete;
  DropKey& operator=(const DropKey&) = delete;

  static void AtThreadEnd(void*) noexcept {
    tDrops.keyed = false;
    VEKGiveBackDeferredDrops(nullptr);
  }

  VEKOsThreadExitHook key{};
  std::atomic<bool> made{false};
};
DropKey gDropKey;

}  // namespace

void VEKReleaseScope::GiveBack() noexcept {
  // The common death: one object of a module the platform holds, its
  // Release called from outside the module and inside no other Release.
  VEKModulePin* const first = _kept[0];
  VEKPlatformHold* const held = first->PlatformHold();
  if (_count == 1 && _outer == nullptr && held != nullptr && _blocks[0] != nullptr &&
      !first->Holds(_caller)) {
    // The deletion has returned, and so will this Release.
    held->DropClassObjectAt(_blocks[0], _slot != kVEKNoStripe ? _slot : VEKThreadSlot());
    return;
  }
  GiveBackEach();
}

// Apart from GiveBack, so that the common death saves no registers for it.
__attribute__((noinline)) void VEKReleaseScope::GiveBackEach() noexcept {
  // The blocks are freed: forgotten before this thread runs on (an outer
  // scope's object may go on making objects).
  const std::size_t slot = VEKThisThreadSlot();
  for (int i = 0; i < _count; ++i)
    if (VEKPlatformHold* held = _kept[i]->PlatformHold()) held->ForgetClassBlock(slot, _blocks[i]);
  for (int i = 0; i < _count; ++i) {
    VEKModulePin* const pin = _kept[i];
    // Read first: a platform-held record may be freed as soon as its last
    // user is given back; a raw one lives by the reference Keep took.
    const bool referenced = !pin->PlatformLoaded();
    if (_outer != nullptr && _outer->Keep(pin)) {
      if (referenced) pin->Unref();  // the outer scope took its own
      continue;
    }
    if (pin->Holds(_caller))
      VEKDeferToQuiescence(pin);
    else
      pin->DropUsers(1);  // the deletion has returned, and so will this Release
    if (referenced) pin->Unref();
  }
}

void VEKDeferDrop(VEKModulePin* iPin) noexcept { VEKDeferDropInline(iPin); }

void VEKDeferToQuiescence(VEKModulePin* iPin) noexcept {
  ThreadDrops& drops = tDrops;
  DeferredDrop* free = nullptr;
  for (DeferredDrop& drop : drops.of) {
    if (drop.pin == iPin) {
      ++drop.users;
      return;
    }
    if (drop.pin == nullptr && free == nullptr) free = &drop;
  }
  if (!drops.keyed && gDropKey.made.load(std::memory_order_acquire))
    drops.keyed = VEKOsArmThreadExitHook(gDropKey.key, &drops);
  // With every slot taken (or no key to give them back at the thread's end)
  // the user is kept, and the module mapped, for good: never given back
  // where this thread may still run the module's code.
  if (free == nullptr || !drops.keyed) return;
  iPin->Ref();
  *free = DeferredDrop{iPin, 1};
}

void VEKGiveBackDeferredDrops(const VEKModulePin* iPin) noexcept {
  for (DeferredDrop& drop : tDrops.of) {
    if (drop.pin == nullptr || (iPin != nullptr && drop.pin != iPin)) continue;
    const DeferredDrop given = drop;
    drop = DeferredDrop{nullptr, 0};
    given.pin->DropUsers(given.users);
    given.pin->Unref();
  }
}
