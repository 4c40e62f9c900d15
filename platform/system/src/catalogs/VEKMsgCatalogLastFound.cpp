/*
 * Keeps, for each thread, the two catalogs it took in last. Found is the way in: it gets the
 * thread's object from MakeForThisThread, notes the entry in _seen, and calls TakeIn once the same
 * entry and version turn up again. The object is owned through a raw thread-local pointer and is
 * freed either by the thread-exit hook or by Leave, so the two must not both delete it.
 */
#include "catalogs/VEKMsgCatalogLastFound.h"

#include <atomic>
#include <new>

#include <VEKSystem/internal/VEKOs.h>

__thread VEKMsgCatalogLastFound* tVEKMsgCatalogLastFound = nullptr;

namespace {

// Frees a thread's when it ends. The key is deleted when the library leaves,
// so that no thread's exit calls into it afterwards.
struct LastFoundKey {
  LastFoundKey() noexcept { made = VEKOsMakeThreadExitHook(key, &Free); }
  ~LastFoundKey() {
    if (made.exchange(false)) VEKOsDropThreadExitHook(key);
  }
  LastFoundKey(const LastFoundKey&) = delete;
  LastFoundKey& operator=(const LastFoundKey&) = delete;

  static void Free(void* iLastFound) noexcept {
    // Cleared before the delete, so that code running later in the thread's exit finds null rather
    // than a dangling pointer.
    tVEKMsgCatalogLastFound = nullptr;
    delete static_cast<VEKMsgCatalogLastFound*>(iLastFound);
  }

  VEKOsThreadExitHook key{};
  std::atomic<bool> made{false};
};
LastFoundKey gLastFoundKey;
std::atomic<bool> gLeft{false};  // the library has left

// The calling thread's, made on first use; null when it cannot be made.
VEKMsgCatalogLastFound* MakeForThisThread() noexcept {
  if (tVEKMsgCatalogLastFound != nullptr) return tVEKMsgCatalogLastFound;
  if (gLeft.load(std::memory_order_acquire) || !gLastFoundKey.made.load(std::memory_order_acquire))
    return nullptr;
  auto* const made = new (std::nothrow) VEKMsgCatalogLastFound;
  if (made == nullptr) return nullptr;
  // Until the hook is armed nothing would free the object, so the thread-local pointer is set only
  // after this succeeds.
  if (!VEKOsArmThreadExitHook(gLastFoundKey.key, made)) {
    delete made;
    return nullptr;
  }
  tVEKMsgCatalogLastFound = made;
  return made;
}

}  // namespace

void VEKMsgCatalogLastFound::Found(std::uint64_t iVersion,
                                   const VEKMsgCatalogSearchPath::Watch& iWatch,
                                   const std::string& iName,
                                   const std::shared_ptr<const VEKMsgCatalogTexts>& iTexts,
                                   const void* iEntry) noexcept {
  VEKMsgCatalogLastFound* const last = MakeForThisThread();
  if (last == nullptr) return;
  Seen* const seen = last->_seen;
  // Finds A, B, A take A in at the third, as it is still in seen[1]; A, B, C, A do not, as C has
  // pushed A out.
  for (int i = 0; i < 2; ++i)
    if (seen[i].entry == iEntry && seen[i].version == iVersion) {
      seen[i] = Seen{};
      last->TakeIn(iVersion, iWatch, iName, iTexts);
      return;
    }
  seen[1] = seen[0];
  seen[0] = Seen{iVersion, iEntry};
}

void VEKMsgCatalogLastFound::TakeIn(
    std::uint64_t iVersion, const VEKMsgCatalogSearchPath::Watch& iWatch, const std::string& iName,
    const std::shared_ptr<const VEKMsgCatalogTexts>& iTexts) noexcept {
  Kept& kept = _kept[_older];
  // The slots are replaced in turn, so the catalog taken in just before this one stays.
  _older = 1 - _older;
  // Forgotten first: a copy that fails part way must not look valid.
  kept.version = 0;
  try {
    kept.watch = iWatch;
    kept.name = iName;
  } catch (const std::bad_alloc&) {
    return;
  }
  kept.texts = iTexts;
  // Set last: this is what makes the slot answer again.
  kept.version = iVersion;
}

void VEKMsgCatalogLastFound::Leave() noexcept {
  gLeft.store(true, std::memory_order_release);
  VEKMsgCatalogLastFound* const last = tVEKMsgCatalogLastFound;
  if (last == nullptr) return;
  // The hook still holds this object; it is replaced by null so that Free does not delete it a
  // second time.
  if (gLastFoundKey.made.load(std::memory_order_acquire))
    VEKOsArmThreadExitHook(gLastFoundKey.key, nullptr);
  tVEKMsgCatalogLastFound = nullptr;
  delete last;
}
