// Internal: what the module-lifetime code keeps per thread, in one record, so
// that a function touching several of its fields finds the thread's storage
// once (every access to a library's thread-local storage is a call here).
#ifndef VEKSYSTEM_SRC_LIFETIME_VEKLIFETIMETHREAD_H
#define VEKSYSTEM_SRC_LIFETIME_VEKLIFETIMETHREAD_H

class VEKModulePin;
class VEKReleaseScope;

// Trivially destructible: no exit-time handler of a thread holds the library.
struct VEKLifetimeThread {
  VEKReleaseScope* scope;  // the innermost VEKReleaseScope (VEKDeferredDrops.h), or null
  // The block VEKClassModuleNew last gave on this thread for a class of
  // classPinnedModule, a raw-opened module, until it is freed (VEKModulePin.h).
  const void* classPinnedBlock;
  const VEKModulePin* classPinnedModule;
};
extern __thread VEKLifetimeThread tVEKLifetime __attribute__((visibility("hidden")));

#endif  // VEKSYSTEM_SRC_LIFETIME_VEKLIFETIMETHREAD_H
