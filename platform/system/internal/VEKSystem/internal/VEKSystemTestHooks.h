// VEKSystemTestHooks: where the test kit (VEKSystemTestKit) plugs into the
// object model. The test kit library defines the slot VEKSystemTestKitHooks,
// which holds its table of hooks while it is loaded; the platform refers to
// the slot weakly, so the dynamic linker binds that reference when the
// platform is loaded: to the slot where the test kit is loaded with it, to
// null everywhere else. So the test kit must come with the platform or before
// it (linked to the program, or opened first, or by the same dlopen): a kit
// opened after the platform is loaded goes unseen. No production library
// exports a way in: a caller
// that links only the runtime cannot reach the hooks. A production path pays
// one load of the bound address, one atomic load of the slot when there is
// one, and nothing else (no lock, no loader call). Not installed: only the
// platform and its test kit build against it.
//
// Threading: the table installed must stay valid and unchanged until it is
// replaced; hooks may be called from several threads at once.
#ifndef VEKSYSTEM_VEKSYSTEMTESTHOOKS_H
#define VEKSYSTEM_VEKSYSTEMTESTHOOKS_H

#include <atomic>

class VEKBaseUnknown;

struct VEKSystemTestHooks {
  // A base object was constructed / is being destroyed (base destructor).
  void (*objectBorn)(const VEKBaseUnknown* iObject) noexcept;
  void (*objectDying)(const VEKBaseUnknown* iObject) noexcept;
  // Asked by the class-wide allocator: true makes this allocation fail.
  bool (*allocationShallFail)() noexcept;
  // VEKInstantiateComponent was asked for iName (never null).
  void (*componentRequested)(const char* iName) noexcept;
  // A weak reference was made (+1) or ended (-1).
  void (*weakReferences)(int iChange) noexcept;
};

// The type of the slot; its name, VEKSystemTestKitHooks, has C linkage so
// that both sides spell the same symbol without a header of the installed
// test kit declaring it.
using VEKSystemTestHooksSlot = std::atomic<const VEKSystemTestHooks*>;

#endif  // VEKSYSTEM_VEKSYSTEMTESTHOOKS_H
