// Where the inspector finds what ships beside it, relative to its own
// executable so that an installed tree still works after it was moved: the
// example plugins. The relative paths are those of
// the install tree and of the build tree, fixed when the tool is built.
//
// Threading: stateless; safe from any thread.
#ifndef TOOLS_VEKMAT_VEKINSTALLLAYOUT_H
#define TOOLS_VEKMAT_VEKINSTALLLAYOUT_H

#include <string>
#include <vector>

/// The directories of the tree the running inspector belongs to.
class VEKInstallLayout {
 public:
  /// The directory holding the running executable; empty when unknown.
  static std::string ExecutableDirectory();

  /// The directories that may hold the example plugins, in search order:
  /// the install tree's plugin directory, then the build tree's.
  static std::vector<std::string> PluginDirectories();
};

#endif  // TOOLS_VEKMAT_VEKINSTALLLAYOUT_H
