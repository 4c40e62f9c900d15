// Internal: how the platform keeps a loadable module (a plugin) mapped while
// its code can run, and when it unmaps it. Read this first; the other files of
// this folder implement it and cite the invariants below by name.
//
// Parts
//  - VEKModulePin (VEKModulePin.h): one record per loaded instance of a module
//    that may leave (not the main program, this library or a module loaded
//    before main), found by the loader's record of it (link_map, load base).
//  - VEKModuleHold (VEKModuleHold.h): how the pin's users keep the module
//    mapped, one of two strategies chosen when the record is made:
//      VEKPlatformHold for a module VEKLoadPlugin loaded: users counted on
//        the caller's stripe, the platform's own loader reference;
//      VEKLoaderHold for a module opened with a raw dlopen: a loader
//        reference (dlopen RTLD_NOLOAD) taken by the first user, given back
//        by the last.
//  - VEKRegistrationGate (VEKRegistrationGate.h): every registration of code
//    carries one; a call passes it and is a user for its length.
//  - VEKModuleLoading (VEKModuleLoading.h): marks the module VEKLoadPlugin
//    loads on this thread, so that its record is made with VEKPlatformHold.
//  - Deferred drops (VEKDeferredDrops.h): an object's death gives its user
//    back only at the dying thread's next quiescent point.
//  - The class-module API (VEKClassModule.cpp) and the plugin API
//    (VEKPlugin.cpp).
//
// Users of a module: the calls of its registered code in flight (a gate's
// pass) and its live objects (an object of a class it defines, counted by
// VEKClassModuleNew, or an object its registered code made, VEKBaseUnknown's
// KeepModule).
//
// States of a module the platform loaded (VEKModuleState):
//   kLoaded    --last VEKUnloadPlugin-->   kUnloading: its registrations are
//              retired and its stripes drained into one exact count;
//   kUnloading --last user given back-->   kClosable: the platform's loader
//              reference waits in the close queue;
//   kClosable  --a close point runs it-->  closed: dlclose, the record departs.
// A raw-opened module has no states: its loader hold is taken with the first
// user and queued for closing with the last. Either kind departs (leaves the
// table, its registrations retired) when its finalisation starts.
//
// Who owns which reference
//   reference                           owner                    given back by
//   pin, one on creation                the module table         Depart
//   pin, from ForCode                   a gate (registration)    ~VEKRegistrationGate
//   pin, from ForCode                   a VEKPlugin handle       VEKUnloadPlugin
//   pin, for a raw module's object      the object (KeepModule)  its destructor
//   pin, one per deferred-drop slot     the slot (thread)        the slot's give-back
//   pin, one per queued close           the close queue          the close point
//   loader, raw module                  VEKLoaderHold            queued by its last user
//   loader, platform-loaded module      VEKPlatformHold          queued at kClosable
//   loader, each extra VEKLoadPlugin    nobody: closed at once   VEKLoadPlugin
// A class keeps no reference of its record (VEKClassModuleOf): the table's
// lives until the instance departs, after which no code of the class runs.
//
// Invariants
//  [I1 held-while-running] A thread runs a module's code only while it holds
//     a user of it: a call in flight, or a live object whose code it runs. A
//     plugin's own threads hold an object of the plugin while they run (see
//     VEKPlugin.h).
//  [I2 drop-at-quiescence] An object's user is given back not where the
//     object dies (its destructors and operator delete, and the caller of its
//     last Release, may still be the module's code) but at the dying
//     thread's next quiescent point: VEKUnloadPlugin of that module,
//     VEKCloseUnusedPlugins, or the thread's end. A call's user is given
//     back as the call returns into the platform.
//  [I3 close-only-unused] A module is closed only once its count is zero
//     and it may leave (unloaded, or a raw module's last user gone); by I1
//     and I2 no thread then runs its code, nor can one enter it: a new call
//     is refused (kUnloading, or departed) and no object of it is left.
//  [I4 close-at-host-calls] Closes run only inside VEKLoadPlugin,
//     VEKUnloadPlugin and VEKCloseUnusedPlugins, whose caller holds the
//     platform; never inside a Release, a delete or a registered call, so
//     that the platform itself is never unmapped under its own frames.
//  [I5 count-then-check] A call counts itself, then reads the state;
//     unloading sets the state, then drains the counts: either the call sees
//     kUnloading and leaves, or the drain sees its count.
//  [I6 no-lock-over-loader] No lock of ours is held while the loader is
//     called: the loader's own lock is held while a module's destructors
//     run, and those may release objects or remove registrations.
//
// Threading: every operation may be called from several threads at once.
#ifndef VEKSYSTEM_SRC_LIFETIME_VEKMODULELIFETIME_H
#define VEKSYSTEM_SRC_LIFETIME_VEKMODULELIFETIME_H

// The states of a module the platform loaded (see above).
enum class VEKModuleState : int { kLoaded, kUnloading, kClosable };

#endif  // VEKSYSTEM_SRC_LIFETIME_VEKMODULELIFETIME_H
