// Loads extension plugins (shared libraries holding domain managers and
// service providers) into the inspector's process: the one place where the
// inspector opens and closes plugins. A plugin enters its registrations
// while it loads, so plugins must be loaded before the domain registry is
// first built.
//
// A broken plugin must not take the inspector down: the parent resolves
// and checks each plugin (VEKPluginFile: the ELF structure) without loading
// it, and the loading itself happens in the child that does the command's
// plugin work (VEKPluginChild).
//
// Threading: the inspector loads from its main thread only.
#ifndef TOOLS_VEKMAT_VEKPLUGINLOADER_H
#define TOOLS_VEKMAT_VEKPLUGINLOADER_H

#include <string>

/// Finds, loads and unloads the plugins named on the command line.
class VEKPluginLoader {
 public:
  /// The path of the plugin iName: a file path, or the short name of an
  /// example plugin (VEKExamplePlugins); a relative path is taken from the
  /// current directory, never searched for. Checks the file without loading
  /// it. On failure answers false with oError "cannot load plugin 'P': ...".
  static bool Resolve(const std::string& iName, std::string& oPath, std::string& oError);

  /// Loads the resolved plugin iPath through the platform (VEKLoadPlugin),
  /// which then holds it: its code costs what main-program code costs. The
  /// plugin stays loaded until the process ends. On failure answers false
  /// with oError "cannot load plugin 'P': ..." giving the loader's reason.
  static bool Load(const std::string& iPath, std::string& oError);

  /// Opens the resolved plugin iPath with a raw dlopen(RTLD_NOW |
  /// RTLD_LOCAL), as a host that loads plugins itself does: its handle, or
  /// null with oError as for Load. `check` uses it, so that it sees what
  /// such a host sees when it closes the plugin again.
  static void* Open(const std::string& iPath, std::string& oError);

  /// Closes a handle that Open gave; false with oError when dlclose fails.
  static bool Close(void* iHandle, std::string& oError);

  /// Answers whether the file iPath is mapped in the process.
  static bool IsMapped(const std::string& iPath);
};

#endif  // TOOLS_VEKMAT_VEKPLUGINLOADER_H
