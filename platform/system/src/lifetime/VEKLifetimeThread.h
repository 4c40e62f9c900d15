// Internal: what the module-lifetime code keeps per thread, in the words that
// the thread's stripe keeps beside it (VEKThreadWords, VEKThreadStripe.h), so
// that a function that needs the stripe too finds the thread's storage once.
#ifndef VEKSYSTEM_SRC_LIFETIME_VEKLIFETIMETHREAD_H
#define VEKSYSTEM_SRC_LIFETIME_VEKLIFETIMETHREAD_H

#include <VEKSystem/internal/VEKThreadStripe.h>

class VEKModulePin;
class VEKReleaseScope;

// The words, by use:
//  - the innermost VEKReleaseScope (VEKDeferredDrops.h), or null;
//  - the block VEKClassModuleNew last gave on this thread for a class of a
//    raw-opened module, and that module, until the block is freed
//    (VEKModulePin.h).
enum VEKLifetimeWord : int { kVEKReleaseScopeWord, kVEKClassBlockWord, kVEKClassModuleWord };

inline void*& VEKLifetimeWordOf(VEKThreadWords& iThread, VEKLifetimeWord iWord) noexcept {
  return iThread.words[iWord];
}

#endif  // VEKSYSTEM_SRC_LIFETIME_VEKLIFETIMETHREAD_H
