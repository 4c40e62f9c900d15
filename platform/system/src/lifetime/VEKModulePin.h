// Internal: the record of one loaded instance of a module that may leave
// (VEKModuleLifetime.h gives the protocol). A record is found by the loader's
// identity of the instance (VEKOsModule: its record and load base); the record of an
// instance that has left is taken out of the table, so that a module loaded
// again from the same path is a new instance with a new record and none of
// the old registrations.
#ifndef VEKSYSTEM_SRC_LIFETIME_VEKMODULEPIN_H
#define VEKSYSTEM_SRC_LIFETIME_VEKMODULEPIN_H

#include <atomic>
#include <cstdint>
#include <string>

#include <VEKSystem/internal/VEKOs.h>

#include "lifetime/VEKModuleHold.h"

enum class VEKClosePoint;

class VEKModulePin {
 public:
  // The record of the module holding iAddress (code or data), with one
  // reference for the caller; null when iAddress lies in a module that never
  // leaves, or when the loader knows no module for it. Throws std::bad_alloc
  // when the record cannot be made: null would mean "never leaves".
  static VEKModulePin* ForCode(const void* iAddress);
  // The record of the loaded instance iModule, without a reference, or null.
  static VEKModulePin* Find(VEKOsModule iModule) noexcept;

  void Ref() noexcept { _refs.fetch_add(1, std::memory_order_relaxed); }
  void Unref() noexcept {
    if (_refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
  }

  // The users of the module (VEKModuleHold.h); the platform's hold, the
  // one on the paths that must cost what the main program's code costs, is
  // called directly.
  bool AddUser() noexcept {
    return _platform != nullptr ? _platform->AddCall(*this) : _hold->AddCall(*this);
  }
  void AddObject() noexcept {
    if (_platform != nullptr)
      _platform->AddObject(*this);
    else
      _hold->AddObject(*this);
  }
  void DropUsers(long iUsers) noexcept {
    if (_platform != nullptr)
      _platform->Drop(*this, iUsers);
    else
      _hold->Drop(*this, iUsers);
  }
  VEKModuleHold& Hold() noexcept { return *_hold; }
  // The platform's hold, for a module VEKLoadPlugin loaded; else null.
  VEKPlatformHold* PlatformHold() const noexcept { return _platform; }
  bool PlatformLoaded() const noexcept { return _platform != nullptr; }

  // The instance leaves: its registrations are retired and no call is let
  // in any more. Called as its finalisation starts, after its close, or when
  // the loader shows another instance at its place.
  void Depart() noexcept;
  bool Departed() const noexcept { return _departed.load(std::memory_order_acquire); }

  // Queues iHandle, a loader reference on this instance, for the next close
  // point (I4); iDepart: the record departs once it is closed.
  void QueueClose(void* iHandle, bool iDepart) noexcept;
  // Whether iHandle, a loader handle, is this instance.
  bool IsInstance(void* iHandle) const noexcept;

  const std::string& Path() const noexcept { return _path; }
  // Whether iAddress lies in the instance's mapped segments (true for any
  // address when the loader gave none).
  bool Holds(const void* iAddress) const noexcept {
    const auto address = reinterpret_cast<std::uintptr_t>(iAddress);
    return _begin == _end || (address >= _begin && address < _end);
  }

 private:
  VEKModulePin(VEKOsModule iModule, std::string iPath, VEKModuleHold* iHold,
               VEKPlatformHold* iPlatform, std::uintptr_t iBegin, std::uintptr_t iEnd) noexcept;
  ~VEKModulePin() { delete _hold; }

  // Runs the queue (VEKCloseQueuedModules); without memory.
  static void RunQueuedCloses(VEKClosePoint iPoint) noexcept;
  friend void VEKCloseQueuedModules(VEKClosePoint iPoint) noexcept;
  friend void VEKCloseQueuedModulesInsideRelease() noexcept;
  friend void VEKLeaveModuleTable() noexcept;

  // The closes queued for this instance: the record is its own node in the
  // queue, under the queue's lock. A run takes the queued ones over (taken)
  // and holds the record until it has closed them.
  struct QueuedCloses {
    void* handle = nullptr;  // every loader reference on the instance is this one
    long queued = 0;
    bool queuedDepart = false;
    bool inQueue = false;
    VEKModulePin* nextQueued = nullptr;
    long taken = 0;
    bool takenDepart = false;
    bool inRun = false;
    VEKModulePin* nextRun = nullptr;
  };

  const VEKOsModule _module;
  const std::string _path;
  VEKModuleHold* const _hold;
  VEKPlatformHold* const _platform;  // _hold, when the platform loaded the module
  const std::uintptr_t _begin;       // the instance's mapped segments
  const std::uintptr_t _end;
  std::atomic<int> _refs{1};
  std::atomic<bool> _departed{false};
  QueuedCloses _close;
};

// Where VEKCloseQueuedModules runs (I4).
enum class VEKClosePoint {
  // VEKLoadPlugin, VEKUnloadPlugin, VEKCloseUnusedPlugins: the caller holds
  // the platform.
  kHostCall,
  // The end of a Release or of a registered call: the caller may hold
  // nothing of the platform.
  kInsideRelease,
};
// Runs the closes queued by the last users of modules (I3, I4).
void VEKCloseQueuedModules(VEKClosePoint iPoint) noexcept;

// True while a close is queued (VEKModulePin.cpp).
extern std::atomic<bool> gVEKAnyModuleQueued;
// VEKCloseQueuedModules(kInsideRelease), inline: every last Release ends
// with it, and the queue is nearly always empty.
inline void VEKCloseQueuedModulesInsideRelease() noexcept {
  if (gVEKAnyModuleQueued.load(std::memory_order_acquire))
    VEKModulePin::RunQueuedCloses(VEKClosePoint::kInsideRelease);
}

// Takes every registration of iModule's code out of the platform's tables
// (components, implementations, dictionary), once their calls in flight end.
// iUnloading: VEKUnloadPlugin asks, and a call of one of them running on
// this thread is reported through the fatal-error handler (it would wait for
// itself for ever).
void VEKRetireRegistrationsOf(const VEKModulePin* iModule, bool iUnloading) noexcept;

// VEKUnloadPlugin called from a call of the plugin's own registered code.
[[noreturn]] void VEKReportUnloadFromOwnCall(const VEKModulePin& iModule) noexcept;

// The block that VEKClassModuleNew last gave on this thread for a class of
// iModule, a raw-opened module, until it is freed: an object made there is
// pinned by its class, so that a registered call that made it need not pin
// it again. (A module the platform holds notes it on the thread's stripe:
// VEKPlatformHold::AddClassObject.)
inline void VEKNoteClassPinnedBlock(const void* iBlock, const VEKModulePin* iModule) noexcept {
  VEKThreadWords& thread = tVEKThreadWords;
  VEKLifetimeWordOf(thread, kVEKClassBlockWord) = const_cast<void*>(iBlock);
  VEKLifetimeWordOf(thread, kVEKClassModuleWord) = const_cast<VEKModulePin*>(iModule);
}
inline void VEKForgetClassPinnedBlock(const void* iBlock) noexcept {
  VEKThreadWords& thread = tVEKThreadWords;
  if (VEKLifetimeWordOf(thread, kVEKClassBlockWord) != iBlock) return;
  VEKLifetimeWordOf(thread, kVEKClassBlockWord) = nullptr;
  VEKLifetimeWordOf(thread, kVEKClassModuleWord) = nullptr;
}
inline bool VEKIsClassPinnedBlock(const void* iBlock, const VEKModulePin* iModule) noexcept {
  VEKThreadWords& thread = tVEKThreadWords;
  return iBlock != nullptr && VEKLifetimeWordOf(thread, kVEKClassBlockWord) == iBlock &&
         VEKLifetimeWordOf(thread, kVEKClassModuleWord) == iModule;
}

// The lock of the holds that are unloading (VEKPlatformHold.cpp), for the
// fork handlers: taken after the module table's, before any hold's.
void VEKLockUnloadingHolds() noexcept;
void VEKUnlockUnloadingHolds() noexcept;

// The module records still held when the platform leaves are freed.
void VEKLeaveModuleTable() noexcept;

#endif  // VEKSYSTEM_SRC_LIFETIME_VEKMODULEPIN_H
