/*
 * Turns the two plugin directories fixed at build time into full paths, anchored at the running
 * executable's directory unless they are already absolute.
 */
#include "VEKInstallLayout.h"

#include <VEKSystem/internal/VEKOs.h>

#ifndef VEKMAT_INSTALLED_PLUGIN_DIR
#error \
    "VEKMAT_INSTALLED_PLUGIN_DIR must give the installed plugin directory, relative to the executable's"
#endif
#ifndef VEKMAT_BUILD_PLUGIN_DIR
#error \
    "VEKMAT_BUILD_PLUGIN_DIR must give the build tree's plugin directory, relative to the executable's"
#endif

namespace {

// iPath when absolute, else iPath below the executable's directory; empty
// when that directory is unknown.
std::string FromExecutable(const std::string& iPath) {
  if (!iPath.empty() && iPath.front() == '/') return iPath;
  const std::string directory = VEKInstallLayout::ExecutableDirectory();
  return directory.empty() ? std::string() : directory + '/' + iPath;
}

}  // namespace

std::string VEKInstallLayout::ExecutableDirectory() {
  std::string path = VEKOsExecutablePath();
  const std::size_t slash = path.rfind('/');
  // A path without a slash, the empty one included, gives no directory; /opt/bin/vekmat gives
  // /opt/bin.
  if (slash == std::string::npos) return std::string();
  path.resize(slash);
  return path;
}

std::vector<std::string> VEKInstallLayout::PluginDirectories() {
  std::vector<std::string> directories;
  for (const char* relative : {VEKMAT_INSTALLED_PLUGIN_DIR, VEKMAT_BUILD_PLUGIN_DIR}) {
    const std::string directory = FromExecutable(relative);
    // A relative entry is dropped when the executable's directory is unknown, so the list can be
    // empty. Whether a directory exists is not tested here.
    if (!directory.empty()) directories.push_back(directory);
  }
  return directories;
}
