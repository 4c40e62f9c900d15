// Guide: reach a material service through the facades, and what a missing
// one answers.
#include <dlfcn.h>

#include <VEKMatFramework/VEKIMatMRUManager.h>
#include <VEKMatInterfaces/VEKMaterialProtectedTools.h>

#include "VEKGuideCheck.h"

#ifndef VEK_GUIDE_SERVICE_PLUGIN
#error "VEK_GUIDE_SERVICE_PLUGIN must give the path of the guide's service plugin"
#endif

int main() {
  //! [missing]
  // No provider is loaded: a handle getter gives a null handle, a query its
  // documented default, a making function the making's failure. Nothing
  // throws or reports an error.
  VEKIMatVisuRefreshManager_var none = VEKMaterialProtectedTools::GetVisuRefreshManager();
  unsigned char open = VEKMaterialProtectedTools::IsInMatTransaction();  // 0

  VEKIMatMRUManager* mru = nullptr;
  HRESULT made = VEKMaterialProtectedTools::GetMRUManager(mru);  // a failure; mru stays null
  //! [missing]
  VEKGuideCheck(none == nullptr, "a missing manager gives a null handle");
  VEKGuideCheck(open == 0, "no transaction without a refresh manager");
  VEKGuideCheck(FAILED(made) && mru == nullptr, "a missing component is a failure result");

  void* plugin = dlopen(VEK_GUIDE_SERVICE_PLUGIN, RTLD_NOW | RTLD_LOCAL);
  VEKGuideCheck(plugin != nullptr, "the service plugin loads");
  //! [found]
  // With a provider loaded, the same call makes the manager once and holds
  // it for the session; every later call gives the same one.
  VEKIMatVisuRefreshManager_var manager = VEKMaterialProtectedTools::GetVisuRefreshManager();
  if (manager != nullptr) {
    manager->OpenTransaction();
    open = VEKMaterialProtectedTools::IsInMatTransaction();  // 1
    manager->CloseTransaction();
  }
  //! [found]
  VEKGuideCheck(manager != nullptr && open == 1, "the provider's manager is reached");
  // The library holds the manager, and with it the plugin, until it is
  // unloaded itself: the plugin is not closed here.
  return 0;
}
