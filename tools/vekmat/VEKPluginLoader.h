// Loads extension plugins (shared libraries holding domain managers) into
// the inspector's process. A plugin enters its managers in the interface
// dictionary while it loads, so plugins must be loaded before the domain
// registry is first built. Loaded plugins stay loaded until the process ends.
//
// A broken plugin must not take the inspector down, so each one is checked
// first (VEKPluginFile: the ELF structure) and then loaded once in a child
// process (VEKPluginTrial) before it is loaded here.
//
// Threading: forks; the inspector loads from its main thread only, before it
// starts any other.
#ifndef TOOLS_VEKMAT_VEKPLUGINLOADER_H
#define TOOLS_VEKMAT_VEKPLUGINLOADER_H

#include <string>

/// Loads the plugins named on the command line.
class VEKPluginLoader {
 public:
  /// Loads the plugin iPath with dlopen(RTLD_NOW | RTLD_LOCAL). iPath is a
  /// file path, or the short name of an example plugin (VEKExamplePlugins);
  /// a relative path is taken from the current directory, never searched
  /// for. On failure answers false and sets oError to a message naming the
  /// plugin: "cannot load plugin 'P': ..." when it was not found or is not a
  /// loadable shared object, "plugin 'P' failed while loading: ..." when its
  /// initialisation crashed, threw or ended the process.
  static bool Load(const std::string& iPath, std::string& oError);
};

#endif  // TOOLS_VEKMAT_VEKPLUGINLOADER_H
