// Internal: the Linux port's inline primitives (VEKSystem/internal/VEKOs.h),
// called on read paths: each costs what the direct access costs.
//
// Threading: both read without a lock; VEKOsEnvironment is as safe as
// getenv (not while another thread changes the environment).
#ifndef VEKSYSTEM_SRC_OS_LINUX_VEKOSPORT_H
#define VEKSYSTEM_SRC_OS_LINUX_VEKOSPORT_H

#include <sys/stat.h>
#include <unistd.h>  // environ (declared under _GNU_SOURCE, which g++ and clang++ define)

#include <ctime>

inline char** VEKOsEnvironment() noexcept { return environ; }

inline bool VEKOsSameFileTimes(const struct stat& a, const struct stat& b) noexcept {
  return a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
         a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

#endif  // VEKSYSTEM_SRC_OS_LINUX_VEKOSPORT_H
