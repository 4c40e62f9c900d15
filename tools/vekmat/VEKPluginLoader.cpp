#include "VEKPluginLoader.h"

#include <dlfcn.h>

bool VEKPluginLoader::Load(const std::string& iPath, std::string& oError) {
  // The handle is never closed: the plugin's managers must stay callable for
  // as long as the registry built from them may be asked.
  if (dlopen(iPath.c_str(), RTLD_NOW | RTLD_LOCAL) != nullptr) return true;
  const char* reason = dlerror();
  oError = "cannot load plugin '" + iPath + "': " + (reason != nullptr ? reason : "unknown error");
  return false;
}
