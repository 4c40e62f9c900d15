// Loads extension plugins (shared libraries holding domain managers) into
// the inspector's process. A plugin enters its managers in the interface
// dictionary while it loads, so plugins must be loaded before the domain
// registry is first built. Loaded plugins stay loaded until the process ends.
//
// Threading: dlopen's own; the inspector loads from its main thread only.
#ifndef TOOLS_VEKMAT_VEKPLUGINLOADER_H
#define TOOLS_VEKMAT_VEKPLUGINLOADER_H

#include <string>

class VEKPluginLoader {
 public:
  // Loads iPath with dlopen(RTLD_NOW | RTLD_LOCAL). On failure answers false
  // and sets oError to a message naming the path and dlerror()'s reason.
  static bool Load(const std::string& iPath, std::string& oError);
};

#endif  // TOOLS_VEKMAT_VEKPLUGINLOADER_H
