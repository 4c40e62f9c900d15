// Internal: marks the module VEKLoadPlugin is loading on this thread, so that
// the records made for it while the loader runs its initialisation are made
// with the platform's hold (VEKModuleHold.h). Nested loads (a plugin loading
// another one as it initialises) stack.
#ifndef VEKSYSTEM_SRC_LIFETIME_VEKMODULELOADING_H
#define VEKSYSTEM_SRC_LIFETIME_VEKMODULELOADING_H

#include <string>

#include <VEKSystem/internal/VEKOs.h>

class VEKModuleLoading {
 public:
  // iRequested: the name given to the loader.
  explicit VEKModuleLoading(const char* iRequested);
  ~VEKModuleLoading();
  VEKModuleLoading(const VEKModuleLoading&) = delete;
  VEKModuleLoading& operator=(const VEKModuleLoading&) = delete;

  // The innermost load running on this thread, or null.
  static const VEKModuleLoading* Innermost() noexcept;
  const VEKModuleLoading* Outer() const noexcept { return _outer; }

  // Whether iModule is what the loader opened for the name: the same file
  // for a path, and for a bare name (which the loader searches for, through
  // LD_LIBRARY_PATH, say) the file it found under that name. Throws
  // std::bad_alloc when there is no memory to compare: the module's record
  // is not made then, rather than made with the wrong hold.
  bool Opens(VEKOsModule iModule) const;

 private:
  const std::string _requested;
  const bool _searched;   // a bare name, without a slash
  std::string _realPath;  // of a path; empty when it resolves to nothing
  const VEKModuleLoading* const _outer;
};

#endif  // VEKSYSTEM_SRC_LIFETIME_VEKMODULELOADING_H
