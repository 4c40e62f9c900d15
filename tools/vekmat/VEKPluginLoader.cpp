#include "VEKPluginLoader.h"

#include <sys/stat.h>

#include <vector>

#include <VEKSystem/VEKPlugin.h>
#include <VEKSystem/internal/VEKOs.h>

#include "VEKExamplePlugins.h"
#include "VEKPluginFile.h"

namespace {

std::string CannotLoad(const std::string& iPath, const std::string& iReason) {
  return "cannot load plugin '" + iPath + "': " + iReason;
}

struct MappedSearch {
  dev_t device;
  ino_t inode;
  bool found;
};

bool FindMapped(const char* iFile, void* ioSearch) {
  auto* search = static_cast<MappedSearch*>(ioSearch);
  struct stat status {};
  if (stat(iFile, &status) == 0 && status.st_dev == search->device &&
      status.st_ino == search->inode) {
    search->found = true;
    return true;
  }
  return false;
}

// The loader's reason for the failure that just happened, in the message
// every load failure gives.
std::string LoaderFailure(const std::string& iPath) {
  const char* error = VEKOsLoadError();
  return CannotLoad(iPath, error != nullptr ? error : "unknown error");
}

}  // namespace

bool VEKPluginLoader::Resolve(const std::string& iName, std::string& oPath, std::string& oError) {
  if (iName.empty()) {
    oError = "cannot load plugin '': the path is empty";
    return false;
  }
  std::string path = iName;
  if (iName.find('/') == std::string::npos) {
    if (VEKExamplePlugins::IsExample(iName)) {
      std::string where;
      path = VEKExamplePlugins::Find(iName, where);
      if (path.empty()) {
        oError = CannotLoad(iName, "the example plugin is in none of " + where);
        return false;
      }
    } else {
      // dlopen would search the library path for a bare name.
      path = "./" + iName;
      if (access(path.c_str(), F_OK) != 0) {
        oError =
            CannotLoad(iName, "no such file in the current directory, and no example plugin (" +
                                  VEKExamplePlugins::Names() + ")");
        return false;
      }
    }
  }
  std::string reason;
  if (!VEKPluginFile::Check(path, reason)) {
    oError = CannotLoad(path, reason);
    return false;
  }
  oPath = path;
  return true;
}

bool VEKPluginLoader::Load(const std::string& iPath, std::string& oError) {
  // The handles are kept, never given back, and their list is never
  // destroyed: the plugins' code must stay callable for as long as the work,
  // or an exit-time handler, may ask what they registered.
  static auto* const held = new std::vector<VEKPlugin*>();
  held->reserve(held->size() + 1);
  VEKPlugin* const plugin = VEKLoadPlugin(iPath.c_str());
  if (plugin == nullptr) {
    // The platform's reason: the loader's, or its own (a previous load in use).
    const char* error = VEKPluginLoadError();
    oError = CannotLoad(iPath, error[0] != '\0' ? error : "unknown error");
    return false;
  }
  held->push_back(plugin);
  return true;
}

void* VEKPluginLoader::Open(const std::string& iPath, std::string& oError) {
  void* handle = VEKOsLoad(iPath.c_str());
  if (handle == nullptr) oError = LoaderFailure(iPath);
  return handle;
}

bool VEKPluginLoader::Close(void* iHandle, std::string& oError) {
  if (VEKOsClose(iHandle)) return true;
  const char* error = VEKOsLoadError();
  oError = error != nullptr ? error : "dlclose failed";
  return false;
}

bool VEKPluginLoader::IsMapped(const std::string& iPath) {
  struct stat status {};
  if (stat(iPath.c_str(), &status) != 0) return false;
  MappedSearch search{status.st_dev, status.st_ino, false};
  VEKOsForEachLoadedFile(&FindMapped, &search);
  return search.found;
}
