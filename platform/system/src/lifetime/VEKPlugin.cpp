#include <VEKSystem/VEKPlugin.h>

#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <new>
#include <string>

#include <VEKSystem/VEKBaseUnknown.h>

#include "VEKModuleLoading.h"
#include "VEKModulePin.h"

struct VEKPlugin {
  void* handle;        // the loader's reference, for a module the platform does not hold
  VEKModulePin* pin;   // a reference on the module the platform holds, or null
};

VEKPlugin* VEKLoadPlugin(const char* iPath) noexcept {
  if (iPath == nullptr) return nullptr;
  auto* plugin = new (std::nothrow) VEKPlugin{nullptr, nullptr};
  if (plugin == nullptr) return nullptr;
  void* handle = nullptr;
  VEKModulePin* pin = nullptr;
  try {
    char* real = realpath(iPath, nullptr);
    const VEKModuleLoading loading(real != nullptr ? real : iPath);
    std::free(real);
    handle = dlopen(iPath, RTLD_NOW | RTLD_LOCAL);
    // The module's record, made now if its initialisation made none (it
    // registered nothing), while it still counts as being loaded here.
    link_map* module = nullptr;
    if (handle != nullptr && dlinfo(handle, RTLD_DI_LINKMAP, &module) == 0 && module != nullptr)
      pin = VEKModulePin::ForCode(module->l_ld);
  } catch (const std::bad_alloc&) {
    // The module, if loaded, is unloaded the host's way.
  }
  if (handle == nullptr) {
    delete plugin;
    return nullptr;
  }
  if (pin != nullptr && pin->PlatformLoaded() && pin->TakeOver(handle)) {
    plugin->pin = pin;  // the reference ForCode gave
    handle = nullptr;
  } else if (pin != nullptr) {
    pin->Unref();
  }
  // A module the platform does not hold (loaded before by a raw dlopen, or
  // one that never leaves) is unloaded the host's way.
  plugin->handle = handle;
  VEKCloseLeftModules(nullptr);
  return plugin;
}

void VEKUnloadPlugin(VEKPlugin* iPlugin) noexcept {
  if (iPlugin == nullptr) return;
  if (iPlugin->pin != nullptr) {
    iPlugin->pin->Unload();
    iPlugin->pin->Unref();
  }
  if (iPlugin->handle != nullptr) dlclose(iPlugin->handle);
  delete iPlugin;
  VEKCloseLeftModules(nullptr);
}
