#include "VEKPluginLoader.h"

#include <dlfcn.h>

#include "VEKExamplePlugins.h"
#include "VEKPluginFile.h"
#include "VEKPluginTrial.h"

namespace {

std::string CannotLoad(const std::string& iPath, const std::string& iReason) {
  return "cannot load plugin '" + iPath + "': " + iReason;
}

std::string FailedWhileLoading(const std::string& iPath, const std::string& iReason) {
  return "plugin '" + iPath + "' failed while loading: " + iReason;
}

}  // namespace

bool VEKPluginLoader::Load(const std::string& iPath, std::string& oError) {
  if (iPath.empty()) {
    oError = "cannot load plugin '': the path is empty";
    return false;
  }
  std::string path = iPath;
  if (iPath.find('/') == std::string::npos) {
    if (VEKExamplePlugins::IsExample(iPath)) {
      std::string where;
      path = VEKExamplePlugins::Find(iPath, where);
      if (path.empty()) {
        oError = CannotLoad(iPath, "the example plugin is in none of " + where);
        return false;
      }
    } else {
      // dlopen would search the library path for a bare name.
      path = "./" + iPath;
    }
  }
  std::string reason;
  if (!VEKPluginFile::Check(path, reason)) {
    oError = CannotLoad(path, reason);
    return false;
  }
  switch (VEKPluginTrial::Run(path, reason)) {
    case VEKPluginTrial::Outcome::kLoaded:
      break;
    case VEKPluginTrial::Outcome::kRefused:
      oError = CannotLoad(path, reason);
      return false;
    case VEKPluginTrial::Outcome::kFailed:
      oError = FailedWhileLoading(path, reason);
      return false;
    case VEKPluginTrial::Outcome::kNotRun:
      oError = CannotLoad(path, "cannot try it first: " + reason);
      return false;
  }
  // The handle is never closed: the plugin's managers must stay callable for
  // as long as the registry built from them may be asked.
  if (dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL) != nullptr) return true;
  const char* error = dlerror();
  oError = CannotLoad(path, error != nullptr ? error : "unknown error");
  return false;
}
