// Internal: marks the module VEKLoadPlugin is loading on this thread, so that
// the records made for it while the loader runs its initialisation know it as
// the platform's (VEKModulePin.h). Nested loads (a plugin loading another one
// as it initialises) stack.
#ifndef VEKSYSTEM_SRC_VEKMODULELOADING_H
#define VEKSYSTEM_SRC_VEKMODULELOADING_H

#include <string>

struct VEKModuleLoading {
  explicit VEKModuleLoading(std::string iRealPath) noexcept;
  ~VEKModuleLoading();
  VEKModuleLoading(const VEKModuleLoading&) = delete;
  VEKModuleLoading& operator=(const VEKModuleLoading&) = delete;

  const std::string realPath;
  const VEKModuleLoading* const outer;
};

#endif  // VEKSYSTEM_SRC_VEKMODULELOADING_H
