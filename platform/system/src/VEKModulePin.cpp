#include "VEKModulePin.h"

#include <dlfcn.h>
#include <link.h>

#include <new>
#include <utility>

namespace {

// The loader's record of the module holding iCode, or null.
const link_map* ModuleOf(const void* iCode) noexcept {
  Dl_info info;
  link_map* module = nullptr;
  if (dladdr1(iCode, &info, reinterpret_cast<void**>(&module), RTLD_DL_LINKMAP) == 0)
    return nullptr;
  return module;
}

}  // namespace

VEKBaseUnknown::ModulePin* VEKBaseUnknown::ModulePin::ForCode(const void* iCode) noexcept {
  if (iCode == nullptr) return nullptr;
  const link_map* module = ModuleOf(iCode);
  // The main program has no name in the loader's list.
  if (module == nullptr || module->l_name == nullptr || module->l_name[0] == '\0') return nullptr;
  static const link_map* const self = ModuleOf(reinterpret_cast<const void*>(&ModuleOf));
  if (module == self) return nullptr;
  try {
    return new ModulePin(module->l_name);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

bool VEKBaseUnknown::ModulePin::AddUser() noexcept {
  // While users hold the module, one more only counts itself.
  int users = _users.load(std::memory_order_relaxed);
  while (users > 0) {
    if (_users.compare_exchange_weak(users, users + 1, std::memory_order_acquire,
                                     std::memory_order_relaxed))
      return true;
  }
  // First user: take the loader's reference, without holding our lock.
  void* opened = dlopen(_path.c_str(), RTLD_LAZY | RTLD_NOLOAD);
  if (opened == nullptr) return false;
  {
    std::lock_guard<std::mutex> lock(_mutex);
    if (_handle == nullptr) std::swap(_handle, opened);
    _users.fetch_add(1, std::memory_order_acq_rel);
  }
  if (opened != nullptr) dlclose(opened);  // another first user was quicker
  return true;
}

void VEKBaseUnknown::ModulePin::DropUser() noexcept {
  if (_users.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
  void* closing = nullptr;
  {
    std::lock_guard<std::mutex> lock(_mutex);
    if (_users.load(std::memory_order_acquire) == 0) std::swap(closing, _handle);
  }
  if (closing != nullptr) dlclose(closing);
}
