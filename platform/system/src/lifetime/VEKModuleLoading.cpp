/*
 * Chains each thread's running loads through a thread-local pointer and matches a module's file
 * against the name a load was given.
 */
#include "lifetime/VEKModuleLoading.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

thread_local const VEKModuleLoading* tLoading = nullptr;

std::string RealPath(const char* iPath) {
  const std::unique_ptr<char, decltype(&std::free)> real(realpath(iPath, nullptr), &std::free);
  return real != nullptr ? std::string(real.get()) : std::string();
}

}  // namespace

VEKModuleLoading::VEKModuleLoading(const char* iRequested)
    : _requested(iRequested), _searched(std::strchr(iRequested, '/') == nullptr), _outer(tLoading) {
  if (!_searched) _realPath = RealPath(iRequested);
  tLoading = this;
}

// Loads must end in reverse order, on the thread that began them, or tLoading would point at a
// destroyed one.
VEKModuleLoading::~VEKModuleLoading() { tLoading = _outer; }

const VEKModuleLoading* VEKModuleLoading::Innermost() noexcept { return tLoading; }

bool VEKModuleLoading::Opens(VEKOsModule iModule) const {
  const char* const path = VEKOsModulePath(iModule);
  if (path[0] == '\0') return false;
  if (_searched) {
    // A module at /opt/x/libA.so matches the request libA.so.
    const char* slash = std::strrchr(path, '/');
    return _requested == (slash != nullptr ? slash + 1 : path);
  }
  // Two paths that fail to resolve both give empty strings, which must not match.
  return !_realPath.empty() && _realPath == RealPath(path);
}
