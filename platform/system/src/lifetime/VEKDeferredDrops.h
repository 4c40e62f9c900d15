// Internal: the users that objects dying on this thread gave up, kept until
// the thread's next quiescent point (I2 of VEKModuleLifetime.h). Where an
// object dies, its module's code may still be on the stack: its destructors
// and operator delete return into the module, and the caller of its last
// Release may be the module's own code (a method that releases its object, a
// thread of the plugin that returns through its thread function).
#ifndef VEKSYSTEM_SRC_LIFETIME_VEKDEFERREDDROPS_H
#define VEKSYSTEM_SRC_LIFETIME_VEKDEFERREDDROPS_H

#include "lifetime/VEKLifetimeThread.h"
#include "lifetime/VEKModulePin.h"

// One user of iPin, given up by an object dying on this thread: kept by the
// innermost Release running on this thread (VEKReleaseScope), or, for an
// object that dies outside any Release (a plain delete), until the thread's
// next quiescent point.
void VEKDeferDrop(VEKModulePin* iPin) noexcept;
// The same, inline, for the class-module API.
inline void VEKDeferDropInline(VEKModulePin* iPin) noexcept;

// The last Release of an object, around its deletion: the users its death
// gave up are given back as the deletion has returned into the platform,
// unless iCaller (where the Release returns to) lies in their module: then
// the thread goes on running that module's code, and they wait for its next
// quiescent point. Within another Release they go to that one, which judges
// them by its own caller.
class VEKReleaseScope {
 public:
  // Inline: every last Release opens one, and most keep nothing.
  explicit VEKReleaseScope(const void* iCaller) noexcept
      : _caller(iCaller),
        _innermost(&VEKLifetimeWordOf(tVEKThreadWords, kVEKReleaseScopeWord)),
        _outer(static_cast<VEKReleaseScope*>(*_innermost)) {
    *_innermost = this;
  }
  // This thread's innermost scope, or null.
  static VEKReleaseScope* Innermost(VEKThreadWords& iThread) noexcept {
    return static_cast<VEKReleaseScope*>(VEKLifetimeWordOf(iThread, kVEKReleaseScopeWord));
  }
  ~VEKReleaseScope() {
    *_innermost = _outer;
    if (_count != 0) GiveBack();
  }
  VEKReleaseScope(const VEKReleaseScope&) = delete;
  VEKReleaseScope& operator=(const VEKReleaseScope&) = delete;

  // Whether this scope kept iPin's user (false when it has no room left).
  bool Keep(VEKModulePin* iPin) noexcept {
    if (_count == kKept) return false;
    // A raw module's record may lose its last other reference meanwhile; a
    // platform-held one lives while it has users.
    if (!iPin->PlatformLoaded()) iPin->Ref();
    _blocks[_count] = nullptr;
    _kept[_count++] = iPin;
    return true;
  }
  // The same for an object of a class of iPin's module, a module the
  // platform holds, whose block iBlock is still noted on this thread's
  // stripe iSlot (tVEKThreadWords.slot, as the caller read it).
  bool KeepClassObject(VEKModulePin* iPin, const void* iBlock, std::size_t iSlot) noexcept {
    if (_count == kKept) return false;
    _slot = iSlot;
    _blocks[_count] = iBlock;
    _kept[_count++] = iPin;
    return true;
  }

 private:
  // The users kept, to the outer scope or back to their modules.
  void GiveBack() noexcept;
  void GiveBackEach() noexcept;

  static constexpr int kKept = 4;
  const void* const _caller;
  void** const _innermost;  // this thread's innermost scope
  VEKReleaseScope* const _outer;
  int _count = 0;
  VEKModulePin* _kept[kKept];  // the first _count are set
  const void* _blocks[kKept];  // beside each, its block (KeepClassObject), or null
  std::size_t _slot;           // set with the first block
};
// Keeps one user of iPin until this thread's next quiescent point.
void VEKDeferToQuiescence(VEKModulePin* iPin) noexcept;

inline void VEKDeferDropInline(VEKModulePin* iPin) noexcept {
  VEKReleaseScope* const scope = VEKReleaseScope::Innermost(tVEKThreadWords);
  if (scope == nullptr || !scope->Keep(iPin)) VEKDeferToQuiescence(iPin);
}
// Gives back this thread's deferred users of iPin (of every module when
// null): the caller is a point where this thread runs no code of them.
void VEKGiveBackDeferredDrops(const VEKModulePin* iPin) noexcept;

#endif  // VEKSYSTEM_SRC_LIFETIME_VEKDEFERREDDROPS_H
