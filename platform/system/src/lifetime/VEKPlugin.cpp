// The plugin API (VEKPlugin.h): loads and unloads that the platform holds
// (VEKPlatformHold), and the close points of every module (I4 of
// VEKModuleLifetime.h).
#include <VEKSystem/VEKPlugin.h>

#include <cstdint>
#include <cstdio>
#include <new>

#include <VEKSystem/internal/VEKOs.h>

#include "lifetime/VEKDeferredDrops.h"
#include "lifetime/VEKLoadedPlugins.h"
#include "lifetime/VEKModuleLoading.h"
#include "lifetime/VEKModulePin.h"

struct VEKPlugin {
  void* handle;        // the loader's reference, for a module the platform does not hold
  VEKModulePin* pin;   // a reference on the module the platform holds, or null
};

namespace {

// Why the last VEKLoadPlugin on this thread gave null; trivially
// destructible, so that no exit-time handler of the thread holds the library.
thread_local char tLoadError[512] = {};

void NoteLoadError(const char* iFormat, const char* iPath, long iUsers) noexcept {
  std::snprintf(tLoadError, sizeof tLoadError, iFormat, iPath, iUsers);
}

}  // namespace

VEKPlugin* VEKLoadPlugin(const char* iPath) noexcept {
  tLoadError[0] = '\0';
  if (iPath == nullptr) return nullptr;
  auto* plugin = new (std::nothrow) VEKPlugin{nullptr, nullptr};
  if (plugin == nullptr) return nullptr;
  for (int attempt = 0;; ++attempt) {
    // A previous load of the module whose close is due leaves first, so
    // that this one loads it afresh.
    VEKCloseQueuedModules(VEKClosePoint::kHostCall);
    void* handle = nullptr;
    VEKModulePin* pin = nullptr;
    bool noRecord = false;
    try {
      const VEKModuleLoading loading(iPath);
      handle = VEKOsLoad(iPath);
      // The module's record, made now if its initialisation made none (it
      // registered nothing), while it still counts as being loaded here.
      const VEKOsModule module = VEKOsModuleOfHandle(handle);
      if (module) pin = VEKModulePin::ForCode(VEKOsAddressIn(module));
    } catch (const std::bad_alloc&) {
      // Without its record the module's registrations could not leave with
      // it: the load fails.
      if (handle != nullptr) VEKOsClose(handle);
      handle = nullptr;
      noRecord = true;
    }
    if (handle == nullptr) {
      const char* reason = noRecord ? nullptr : VEKOsLoadError();
      if (noRecord)
        NoteLoadError("%s: out of memory for the platform's record of the module", iPath, 0);
      else
        NoteLoadError("%s", reason != nullptr ? reason : iPath, 0);
      VEKLoadedPlugins::NotLoaded(iPath);
      delete plugin;
      return nullptr;
    }
    if (pin == nullptr || !pin->PlatformLoaded()) {
      if (pin != nullptr) pin->Unref();
      // A module the platform does not hold (loaded before by a raw dlopen,
      // or one that never leaves) is unloaded the host's way.
      plugin->handle = handle;
      VEKLoadedPlugins::Loaded(plugin, handle, true);
      return plugin;
    }
    if (pin->PlatformHold()->TakeOver(handle)) {
      plugin->pin = pin;  // the reference ForCode gave
      // handle still names the instance: the platform's reference holds it.
      VEKLoadedPlugins::Loaded(plugin, handle, false);
      return plugin;
    }
    // The previous load is still mapped, its registrations gone: a handle on
    // it would make nothing.
    const long users = pin->PlatformHold()->UsersLeft();
    // Its last user left meanwhile and queued its close: loaded afresh, once.
    const bool again = users == 0 && attempt == 0;
    if (!again)
      NoteLoadError("%s: the previous load is still in use by %ld objects", pin->Path().c_str(),
                    users);
    pin->Unref();
    VEKOsClose(handle);
    if (again) continue;
    VEKLoadedPlugins::NotLoaded(iPath);
    delete plugin;
    return nullptr;
  }
}

const char* VEKPluginLoadError() noexcept { return tLoadError; }

void VEKUnloadPlugin(VEKPlugin* iPlugin) noexcept {
  if (iPlugin == nullptr) return;
  const std::uint64_t unloading = VEKLoadedPlugins::Unloading(iPlugin);
  if (iPlugin->pin != nullptr) {
    // The host calls from outside the plugin's code (I2).
    VEKGiveBackDeferredDrops(iPlugin->pin);
    iPlugin->pin->PlatformHold()->Unload(*iPlugin->pin);
    iPlugin->pin->Unref();
  }
  if (iPlugin->handle != nullptr) VEKOsClose(iPlugin->handle);
  delete iPlugin;
  VEKCloseQueuedModules(VEKClosePoint::kHostCall);
  VEKLoadedPlugins::Unloaded(unloading);
}

void VEKCloseUnusedPlugins() noexcept {
  // The host calls from a point where this thread runs no plugin's code (I2).
  VEKGiveBackDeferredDrops(nullptr);
  VEKCloseQueuedModules(VEKClosePoint::kHostCall);
}
