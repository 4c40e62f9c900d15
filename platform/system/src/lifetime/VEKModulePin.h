// Internal: keeps a loadable module (a plugin) mapped while its code can run.
// There is one record per loaded instance of a module, found by the loader's
// record of it (link_map and load base); the records of an instance that has
// left are taken out of the table, so that a module loaded again from the same
// path is a new instance with a new record and none of the old registrations.
//
// A module's users are the calls of its registered code in flight and the
// objects its code made (counted by class, see VEKClassModuleNew, or by the
// registered call that returned them). How a user holds the module depends on
// who loaded it:
//  - a module loaded through VEKLoadPlugin is held by the platform itself: a
//    user is a count on its thread's stripe, and the module is closed once it
//    is unloaded and its last user is gone;
//  - a module opened with a raw dlopen is held with a loader reference, taken
//    with dlopen(RTLD_NOLOAD) when its first user arrives and given back when
//    the last one leaves, so that the host's dlclose still unloads it then;
//  - the main program, this library and the modules loaded before main never
//    leave while the platform runs: they have no record and no user count.
//
// A module is never closed where its code may still be on the stack: the last
// user queues the close, and it runs at the next safe point (the end of an
// object's last Release, of a registered call, of VEKLoadPlugin or
// VEKUnloadPlugin). While a plugin is mapped, so is the platform (a
// dependency of the plugin); a close run by an object's Release holds a
// reference of the platform on itself, given back as Release returns.
//
// Threading: every operation may be called from several threads at once. No
// lock of ours is held while the loader is called, because the loader's own
// lock is held while a module's destructors run, and those may release
// objects or remove registrations.
#ifndef VEKSYSTEM_SRC_VEKMODULEPIN_H
#define VEKSYSTEM_SRC_VEKMODULEPIN_H

#include <link.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include <VEKSystem/VEKBaseUnknown.h>
#include <VEKSystem/VEKThreadStripe.h>

class VEKModulePin {
 public:
  // The record of the module holding iAddress (code or data), with one
  // reference for the caller; null when iAddress lies in a module that never
  // leaves, or when the loader knows no module for it.
  static VEKModulePin* ForCode(const void* iAddress) noexcept;
  // The record of the loaded instance iModule, without a reference, or null.
  static VEKModulePin* Find(const link_map* iModule) noexcept;

  void Ref() noexcept { _refs.fetch_add(1, std::memory_order_relaxed); }
  void Unref() noexcept {
    if (_refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
  }

  // One more call of the module's registered code: false when its code must
  // not be called (the instance left, is finalising or was unloaded).
  bool AddUser() noexcept;
  // One more object of a class the module defines; counted whatever the
  // module's state, so that its deletion can give it back.
  void AddObject() noexcept;
  // Ends one user's hold (a call or an object). The last user of a module
  // that may leave queues its close (VEKCloseLeftModules).
  void DropUser() noexcept;

  // The instance leaves: its registrations are retired and no call is let
  // in any more. Called as its finalisation starts, or when the loader shows
  // another instance at its place.
  void Depart() noexcept;

  // VEKLoadPlugin loaded this instance (again): the platform holds iHandle
  // on it, one load more. False, with iHandle left to the caller, once the
  // instance is being unloaded.
  bool TakeOver(void* iHandle) noexcept;
  // VEKUnloadPlugin, for one load: after the last, no new call is let in,
  // and the module is closed once its last user is gone (at once when there
  // is none).
  void Unload() noexcept;

  bool Departed() const noexcept { return _departed.load(std::memory_order_acquire); }
  bool PlatformLoaded() const noexcept { return _platformLoaded.load(std::memory_order_acquire); }
  const std::string& Path() const noexcept { return _path; }

 private:
  VEKModulePin(const link_map* iModule, std::string iPath) noexcept;
  ~VEKModulePin() { delete _stripes; }

  bool AddLoaderUser() noexcept;
  void CountOnStripes(long iDelta) noexcept;
  void QueueClose(void* iHandle) noexcept;

  const link_map* const _map;
  const ElfW(Addr) _base;
  const std::string _path;
  std::atomic<int> _refs{1};
  std::atomic<bool> _departed{false};
  std::atomic<bool> _platformLoaded{false};
  // Platform-loaded modules: kLoaded, then kUnloading once unloaded.
  std::atomic<int> _state{0};

  // Raw modules: users and the loader's reference held while there are any.
  std::atomic<int> _users{0};
  std::mutex _mutex;        // guards _handle
  void* _handle = nullptr;  // raw: the loader's reference; platform-loaded: the platform's
  int _loads = 0;           // platform-loaded: VEKLoadPlugin handles on it

  // Platform-loaded modules: users counted on the caller's stripe until the
  // module is unloaded; then the stripes are drained into _drained, which
  // alone counts from there on, so that the last user is known exactly.
  struct alignas(64) Stripe {
    std::atomic<long> users{0};
  };
  struct Stripes {
    Stripe of[kVEKStripes];
  };
  Stripes* _stripes = nullptr;  // only for a module the platform loads
  std::atomic<long> _drained{0};
};

// Runs the closes queued by the last users of modules (see above). With
// oSelf, when anything was closed, *oSelf receives a reference of the
// platform on itself, which the caller must give back with dlclose as its
// very last act (an object's Release, as it returns); it is left as it was
// when nothing was closed.
void VEKCloseLeftModules(void** oSelf) noexcept;

// Takes every registration of iModule's code out of the platform's tables
// (components, implementations, dictionary), once their calls in flight end.
void VEKRetireRegistrationsOf(const VEKModulePin* iModule) noexcept;

// The block that VEKClassModuleNew last gave on this thread for a class of
// iModule, until it is freed: an object made there is pinned by its class,
// so that a registered call that made it need not pin it again.
void VEKNoteClassPinnedBlock(const void* iBlock, const VEKModulePin* iModule) noexcept;
void VEKForgetClassPinnedBlock(const void* iBlock) noexcept;
bool VEKIsClassPinnedBlock(const void* iBlock, const VEKModulePin* iModule) noexcept;

// The module records still held when the platform leaves are freed.
void VEKLeaveModuleTable() noexcept;

#endif  // VEKSYSTEM_SRC_VEKMODULEPIN_H
