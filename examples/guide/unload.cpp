// Guide: unload a plugin safely.
#include <dlfcn.h>

#include <VEKMatFramework/VEKIMaterialDomainInfo.h>
#include <VEKSystem/VEKPlugin.h>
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
  // The platform holds a plugin it loads: calls of its code take no loader
  // lock.
  VEKPlugin* plugin = VEKLoadPlugin(path);
  const VEKMDI& registry = VEKMDI::GetSingle();
  const int guide = registry.Type2Index("Guide");

  // Unloading takes the plugin's registrations out at once, but an object
  // of one of its classes keeps it loaded while it lives: its code stays
  // callable.
  VEKIMaterialDomainInfo* manager = registry.DomainInfo(guide);
  VEKUnloadPlugin(plugin);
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
