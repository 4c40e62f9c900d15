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

VEKModuleLoading::~VEKModuleLoading() { tLoading = _outer; }

const VEKModuleLoading* VEKModuleLoading::Innermost() noexcept { return tLoading; }

bool VEKModuleLoading::Opens(const link_map* iModule) const {
  if (iModule->l_name == nullptr || iModule->l_name[0] == '\0') return false;
  if (_searched) {
    const char* slash = std::strrchr(iModule->l_name, '/');
    return _requested == (slash != nullptr ? slash + 1 : iModule->l_name);
  }
  return !_realPath.empty() && _realPath == RealPath(iModule->l_name);
}
