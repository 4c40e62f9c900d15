// Internal: the operating system's part of the platform and the inspector.
// The module lifetime, the thread stripes, the meta-class and catalog tables
// and the inspector ask the system for these primitives only; every call of
// the dynamic loader, of the process-wide barrier, of the address wait, of
// the thread and fork hooks and of the process's paths and environment sits
// behind them, in one port per system: src/os/<port>/, which the build picks
// by CMAKE_SYSTEM_NAME (configure fails for a system with none). A port is
// VEKOs<Port>.cpp with the functions below and VEKOsPort.h with the inline
// ones that read paths call (the environment, file times), so that those cost
// what the direct access costs. The port is a static library of hidden
// functions compiled into each module that uses it; it adds nothing to an
// exported API, and "this module" below is the one it is compiled into.
//
// What each port must provide is said at each primitive. Notes for ports to
// come, for the record:
// - macOS: dyld never unloads an image that holds thread-local variables.
//   A plugin with one stays mapped, and its finalisation does not run, after
//   its last close there: code that relies on a close taking a module away
//   (the departure at its finalisation, a check that it left the address
//   space) cannot rely on it for such a plugin.
// - Windows: the SDK's headers define HRESULT, S_OK and IUnknown, as the
//   platform's public headers do: a port keeps the SDK's headers out of every
//   source that includes the public ones.
//
// Threading: every primitive may be called from any thread at once unless
// its comment says otherwise. None takes a lock of the platform's; those
// that ask the loader take the loader's own lock, so callers hold none of
// theirs across them (I6).
#ifndef VEKSYSTEM_INTERNAL_VEKOS_H
#define VEKSYSTEM_INTERNAL_VEKOS_H

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// --- Module identity ---------------------------------------------------------

// One loaded instance of a module (the main program, a library linked to it,
// a plugin): the loader's record of it and its load base. Two instances
// compare different even when the loader reuses a record for a module loaded
// again elsewhere. The empty identity (record null) is no module.
struct VEKOsModule {
  const void* record = nullptr;
  std::uintptr_t base = 0;

  explicit operator bool() const noexcept { return record != nullptr; }
  friend bool operator==(const VEKOsModule& a, const VEKOsModule& b) noexcept {
    return a.record == b.record && a.base == b.base;
  }
  friend bool operator!=(const VEKOsModule& a, const VEKOsModule& b) noexcept { return !(a == b); }
  friend bool operator<(const VEKOsModule& a, const VEKOsModule& b) noexcept {
    return a.record != b.record ? std::less<const void*>()(a.record, b.record) : a.base < b.base;
  }
};

// The address range of a module's mapped image; empty (begin == end) when
// the loader gives none.
struct VEKOsAddressRange {
  std::uintptr_t begin = 0;
  std::uintptr_t end = 0;
};

// The instance holding iAddress (code or data), or the empty identity.
VEKOsModule VEKOsModuleOf(const void* iAddress) noexcept;
// The instance a loader handle (VEKOsLoad, VEKOsPin) names, or the empty one.
VEKOsModule VEKOsModuleOfHandle(void* iHandle) noexcept;
// The name the loader opened iModule by (the path it found), or "" for the
// main program and for one it has no name for. Lives as long as the instance.
const char* VEKOsModulePath(VEKOsModule iModule) noexcept;
// An address inside iModule's image, for VEKOsModuleOf.
const void* VEKOsAddressIn(VEKOsModule iModule) noexcept;
// iModule's mapped image. Asks the loader.
VEKOsAddressRange VEKOsImageOf(VEKOsModule iModule) noexcept;
// The file of the module holding iAddress, as the loader reports it (for the
// main program, the name it was started by), or null when none.
const char* VEKOsFileOf(const void* iAddress) noexcept;
// The file of this module (VEKOsFileOf for an address of its own).
const char* VEKOsOwnPath() noexcept;
// Calls iVisit with the file of each loaded module (not the main program)
// until it returns true; true when one did.
bool VEKOsForEachLoadedFile(bool (*iVisit)(const char* iFile, void* ioContext), void* ioContext);

// --- The set loaded before main ------------------------------------------------

// The modules loaded with the main program and never unloaded before exit
// (the main program and the libraries it needs, and theirs): their records
// (VEKOsModule::record; the base adds nothing for a module that stays),
// sorted. Throws std::bad_alloc. Called as this module loads (under the
// loader's lock): a port may not wait for another thread here.
std::vector<const void*> VEKOsModulesLoadedBeforeMain();

// --- Pin and close ----------------------------------------------------------------

// Loads the module at iPath (a bare name is searched for as the loader
// does), binding every symbol now and keeping its symbols local, and runs
// its initialisation: a handle that holds it loaded, or null with the
// loader's reason in VEKOsLoadError().
void* VEKOsLoad(const char* iPath) noexcept;
// A handle that holds the module already loaded from iPath, or null when no
// such module is loaded (nothing is loaded then).
void* VEKOsPin(const char* iPath) noexcept;
// Gives back a handle of VEKOsLoad or VEKOsPin; the module may leave with
// its last. False, with the reason in VEKOsLoadError(), when the loader
// refuses.
bool VEKOsClose(void* iHandle) noexcept;
// The reason of this thread's last failed load or close, or null; reading it
// clears it.
const char* VEKOsLoadError() noexcept;

// --- The process-wide barrier -----------------------------------------------------

// Makes the process-wide barrier ready for this process: false when the
// system has none. Called once, and again by a fork child's handler (a
// child may have to register anew): async-signal-safe, no allocation and
// no lock.
bool VEKOsEnableProcessBarrier() noexcept;
// Every thread of the process runs a full memory barrier (or passes through
// a point that orders as one) before this returns. False when the system
// refuses it now (a sandbox entered later): the caller gives the ordering by
// its own means then. A writer's slow path.
bool VEKOsProcessBarrier() noexcept;

// --- Address wait and wake -------------------------------------------------------

// Blocks while iWord holds iExpected, until a wake on iWord (spurious returns
// allowed: callers loop). Within this process only.
void VEKOsWait(const std::atomic<int>& iWord, int iExpected) noexcept;
// Wakes every thread waiting on iWord.
void VEKOsWakeAll(std::atomic<int>& iWord) noexcept;

// --- The thread-exit hook -------------------------------------------------------

// A hook run as a thread ends, after its thread function has returned, with
// the value the thread armed it with (for a thread that armed it with a
// non-null value only). A port must run it before the thread's own
// thread-local objects of this module are gone, or keep its data trivially
// destructible (the callers do).
using VEKOsThreadExitHook = std::uintptr_t;
// Makes a hook running iAtExit; false when the system has none to spare.
bool VEKOsMakeThreadExitHook(VEKOsThreadExitHook& oHook, void (*iAtExit)(void*)) noexcept;
// Arms iHook for the calling thread with iValue; false when it cannot.
bool VEKOsArmThreadExitHook(VEKOsThreadExitHook iHook, void* iValue) noexcept;
// Drops iHook: no thread's end runs it afterwards. Called as this module
// leaves, so that no exit calls into its code once it is unmapped.
void VEKOsDropThreadExitHook(VEKOsThreadExitHook iHook) noexcept;

// --- Fork hooks ------------------------------------------------------------------

// Runs iPrepare in the forking thread before a fork, then iParent in the
// parent or iChild in the child (the child's only thread) after it. Hooks
// registered later run their prepare step first and their after steps last.
// A port drops this module's hooks when it is unloaded, and on a system
// without fork registers nothing and returns true. The child step may only
// do what is safe in the child of a threaded process: release or remake
// what the prepare step took, no allocation and no lock another thread
// could have held.
bool VEKOsOnFork(void (*iPrepare)(), void (*iParent)(), void (*iChild)()) noexcept;

// --- The process's paths and environment -------------------------------------------

// The file of the running executable, links resolved; "" when unknown.
std::string VEKOsExecutablePath();

// The port's inline primitives, which read paths call:
//   char** VEKOsEnvironment() noexcept: the process's environment array as
//     it is now ("NAME=value" entries, ending with null; may be null), read
//     without a lock: the pointer and the entries it holds are the snapshot
//     a caller compares later.
//   bool VEKOsSameFileTimes(const struct stat& a, const struct stat& b)
//     noexcept: whether two states of a file show the same modification and
//     status-change times, to the precision the system keeps.
// From src/os/<port>/, which the build puts on the include path.
#include <VEKOsPort.h>

#endif  // VEKSYSTEM_INTERNAL_VEKOS_H
