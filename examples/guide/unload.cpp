// Guide: unload a plugin safely.
#include <dlfcn.h>

#include <VEKMatFramework/VEKIMaterialDomainInfo.h>
#include <VEKMatInterfaces/VEKMDI.h>

#include "VEKGuideCheck.h"

#ifndef VEK_GUIDE_DOMAIN_PLUGIN
#error "VEK_GUIDE_DOMAIN_PLUGIN must give the path of the guide's domain plugin"
#endif

namespace {
bool IsLoaded(const char* iPath) {
  void* handle = dlopen(iPath, RTLD_NOW | RTLD_NOLOAD);
  if (handle != nullptr) dlclose(handle);
  return handle != nullptr;
}
}  // namespace

int main() {
  const char* const path = VEK_GUIDE_DOMAIN_PLUGIN;
  //! [unload]
  // Load the extension before the registry is first built, so that it is in.
  void* plugin = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  const VEKMDI& registry = VEKMDI::GetSingle();
  const int guide = registry.Type2Index("Guide");

  // An object made by the plugin's code keeps the plugin loaded while it
  // lives, whatever dlclose is asked: its code stays callable.
  VEKIMaterialDomainInfo* manager = registry.DomainInfo(guide);
  dlclose(plugin);
  const bool heldByTheManager = IsLoaded(path);  // true

  // Released, the last object lets the plugin go.
  if (manager != nullptr) manager->Release();
  const bool stillLoaded = IsLoaded(path);  // false

  // The registry keeps the row's texts; the manager is no longer there.
  VEKUnicodeString name = registry.Nls(guide);                // "Guide"
  VEKIMaterialDomainInfo* gone = registry.DomainInfo(guide);  // null
  //! [unload]
  VEKGuideCheck(plugin != nullptr && guide == 6, "the plugin's domain is the sixth row");
  VEKGuideCheck(manager != nullptr, "the plugin's manager is reached through the registry");
  VEKGuideCheck(heldByTheManager, "a live object keeps its plugin loaded");
  VEKGuideCheck(!stillLoaded, "the plugin leaves with its last object");
  VEKGuideCheck(name == "Guide", "the row keeps its display name");
  VEKGuideCheck(gone == nullptr, "no manager once the plugin left");
  return 0;
}
