// Internal: keeps a loadable module (a plugin) mapped while its code can run.
// A pin names the module that holds some registered code; each user (a call
// of that code in flight, an object made by it) holds the module open with a
// reference of the dynamic loader, taken with dlopen(RTLD_NOLOAD) when the
// first user arrives and given back with dlclose when the last one leaves. No
// reference is held while the module has no user, so that unloading a plugin
// whose objects are all gone still runs its destructors and unmaps it.
//
// Threading: every operation may be called from several threads at once. No
// lock of ours is held while the loader is called, because the loader's own
// lock is held while a module's destructors run, and those may release
// objects or remove registrations.
#ifndef VEKSYSTEM_SRC_VEKMODULEPIN_H
#define VEKSYSTEM_SRC_VEKMODULEPIN_H

#include <atomic>
#include <mutex>
#include <string>

#include <VEKSystem/VEKBaseUnknown.h>

struct VEKBaseUnknown::ModulePin {
  // The pin of the module holding iCode, with one reference for the caller;
  // null when iCode lies in the main program or in this library, which never
  // leave while the platform runs, or when the loader knows no module for it.
  static ModulePin* ForCode(const void* iCode) noexcept;

  void Ref() noexcept { _refs.fetch_add(1, std::memory_order_relaxed); }
  void Unref() noexcept {
    if (_refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
  }

  // Holds the module open for one more user: false when it is no longer
  // loaded (its code must not be called then).
  bool AddUser() noexcept;
  // Ends one user's hold; the last one gives the loader's reference back,
  // which may unload the module (and run its destructors) on this thread.
  void DropUser() noexcept;

 private:
  explicit ModulePin(std::string iPath) : _path(std::move(iPath)) {}

  const std::string _path;
  std::atomic<int> _refs{1};
  std::atomic<int> _users{0};
  std::mutex _mutex;        // guards _handle
  void* _handle = nullptr;  // the loader's reference while _users > 0
};

#endif  // VEKSYSTEM_SRC_VEKMODULEPIN_H
