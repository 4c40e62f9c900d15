// A host that loads an extension domain plugin, shows the domain registry
// with the plugin's domain in it, and unloads the plugin safely.
//
// Usage: VEKHost PLUGIN, for example the sample domain plugin
// (examples/sample_domain).
#include <dlfcn.h>

#include <cstdio>

#include <VEKMatFramework/VEKIMaterialDomainInfo.h>
#include <VEKMatInterfaces/VEKMDI.h>
#include <VEKSystem/VEKPlugin.h>

namespace {

// Whether the module at iPath is mapped in this process.
bool IsLoaded(const char* iPath) {
  void* handle = dlopen(iPath, RTLD_NOW | RTLD_NOLOAD);
  if (handle != nullptr) dlclose(handle);
  return handle != nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s PLUGIN\n", argv[0]);
    return 2;
  }
  const char* const path = argv[1];

  // Load the extension before the registry is first built, so that it is in.
  // The platform holds a plugin it loads (calls of its code take no loader
  // lock) and finds its catalogs in the folder msgcatalog beside it.
  VEKPlugin* plugin = VEKLoadPlugin(path);
  if (plugin == nullptr) {
    std::fprintf(stderr, "cannot load %s: %s\n", path, dlerror());
    return 1;
  }
  const VEKMDI& registry = VEKMDI::GetSingle();
  for (int row = 1; row <= registry.Size(); ++row)
    std::printf("%d %s\n", row, registry.Nls(row).ConvertToChar());  // ..., "6 Sample"
  const int sample = registry.Type2Index("Sample");                  // 6

  // Unloading takes the plugin's registrations out at once, but an object
  // of one of its classes keeps it loaded while it lives: its code stays
  // callable until the object is released.
  VEKIMaterialDomainInfo* manager = registry.DomainInfo(sample);
  VEKUnloadPlugin(plugin);
  const bool heldByTheManager = IsLoaded(path);  // true
  if (manager != nullptr) manager->Release();
  const bool stillLoaded = IsLoaded(path);  // false: it left with its last object

  // The registry keeps the row's texts; the manager is no longer there.
  VEKIMaterialDomainInfo* gone = registry.DomainInfo(sample);  // null
  const bool asShown =
      sample == 6 && manager != nullptr && heldByTheManager && !stillLoaded && gone == nullptr;
  if (!asShown) std::fprintf(stderr, "the plugin did not load and unload as shown\n");
  return asShown ? 0 : 1;
}
