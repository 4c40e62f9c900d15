// Internal: how the platform keeps a loadable module (a plugin) mapped while
// its code can run, and when it unmaps it. Read this first; the other files of
// this folder implement it and cite the invariants below by name.
//
// Parts
//  - VEKModulePin (VEKModulePin.h): one record per loaded instance of a module
//    that may leave (not the main program, this library or a module loaded
//    before main), found by the loader's record of it (VEKOsModule: record, load base).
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
//  - Deferred drops (VEKDeferredDrops.h): where an object's death gives its
//    module's user back (I2).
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
//   pin, raw module, in a Release       the VEKReleaseScope      the scope's end
//   pin, while its closes are queued    the close queue, then    the close point
//                                       the run that takes them
//   loader, raw module                  VEKLoaderHold            queued by its last user
//   loader, platform-loaded module      VEKPlatformHold          queued at kClosable
//   loader, each extra VEKLoadPlugin    nobody: closed at once   VEKLoadPlugin
//   loader, the platform on itself      the parked count (I4)    the host's next call
// A class keeps no reference of its record (VEKClassModuleOf): the table's
// lives until the instance departs, after which no code of the class runs.
//
// Invariants
//  [I1 held-while-running] A thread runs a module's code only while it holds
//     a user of it: a call in flight, or a live object whose code it runs. A
//     plugin's own threads hold an object of the plugin while they run (see
//     VEKPlugin.h).
//  [I2 drop-where-no-frame-is-left] A user is given back only where the
//     giving thread has no frame of the module left that it could return
//     into: a call's as the call has returned into the platform; an object's
//     that died inside a Release once the deletion has returned into
//     Release (its destructors and operator delete are done), and only when
//     Release itself returns outside the module; otherwise (a Close() that
//     releases its own object, a plugin's thread that releases its last
//     object, a plain delete, whose caller the platform cannot see) at the
//     thread's next quiescent point: VEKUnloadPlugin of that module,
//     VEKCloseUnusedPlugins, or the thread's end.
//  [I3 close-only-unused] A module is closed only once its count is zero
//     and it may leave (unloaded, or a raw module's last user gone); by I1
//     and I2 no thread then runs its code, nor can one enter it: a new call
//     is refused (kUnloading, or departed) and no object of it is left. So
//     any thread may run the queued closes, at any of the close points.
//  [I4 platform-stays-under-its-frames] Closes run at the end of a Release
//     or of a registered call, and in VEKLoadPlugin, VEKUnloadPlugin and
//     VEKCloseUnusedPlugins. A close may take away the last plugin that held
//     the platform itself; inside a Release or a call, whose caller may hold
//     nothing of the platform, the platform first takes a loader reference
//     on itself, given back at the host's next call, whose caller holds the
//     platform. So no close unmaps the platform under its own frames, with
//     no code particular to an architecture.
//  [I5 count-then-check] A user is counted on its thread's stripe, then
//     checked (a thread on a stripe of its own counts with a plain store and
//     no fence); unloading lists the hold among those unloading, sets the
//     state, runs the writer's process-wide barrier (VEKWriterBarrier, also
//     where membarrier is refused), then reads the stripes into one exact
//     count: either the drain sees a count, or its thread sees the check
//     fail and settles its stripe into the exact count under the hold's
//     lock. A new user checks the state (the caller holds the module, so
//     the hold lives); a user given back checks only the process-wide number
//     of unloading holds, since the hold may go as soon as its count is in,
//     and settles under the list's lock only if its hold is still listed. No
//     thread but a stripe's owner writes it (a shared stripe:
//     read-modify-writes), so no count is lost.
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
