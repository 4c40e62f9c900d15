// The example service provider: loading it provides the refresh manager
// component and the palette services' late type, and unloading it takes
// both away again. The refresh manager is made straight from the platform,
// never through the held-manager getter, which would keep the plugin's
// object past the unload.
#include <dlfcn.h>

#include <gtest/gtest.h>

#include <VEKMatFramework/VEKFrmWindow.h>
#include <VEKMatFramework/VEKIMatVisuRefreshManager.h>
#include <VEKMatFramework/VEKMatComponentNames.h>
#include <VEKMatInterfaces/VEKMaterialProtectedTools.h>
#include <VEKSystem/VEKInstantiateComponent.h>

#ifndef VEK_SAMPLE_SERVICES_PATH
#error "VEK_SAMPLE_SERVICES_PATH must give the path of the built example provider"
#endif

namespace {

using PT = VEKMaterialProtectedTools;

VEKIMatVisuRefreshManager* MakeRefreshManager() {
  void* made = nullptr;
  VEKInstantiateComponent(kVEKMatVisuRefreshManager, IID_VEKIMatVisuRefreshManager, &made);
  return static_cast<VEKIMatVisuRefreshManager*>(static_cast<VEKBaseUnknown*>(made));
}

TEST(VEKSampleServicesPluginTest, ProvidesBothServicesWhileLoaded) {
  VEKFrmWindow window;
  VEKListPtrVEKBaseUnknown cores;
  VEKListPtrVEKBaseUnknown supports;
  ASSERT_EQ(MakeRefreshManager(), nullptr);
  ASSERT_EQ(PT::KillMaterialPalette(&window), E_FAIL);

  void* const plugin = dlopen(VEK_SAMPLE_SERVICES_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(plugin, nullptr) << dlerror();
  {
    VEKIMatVisuRefreshManager* const manager = MakeRefreshManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->IsTransactionOpen(), 0);
    EXPECT_EQ(manager->OpenTransaction(), S_OK);
    EXPECT_EQ(manager->OpenTransaction(), S_OK);
    EXPECT_EQ(manager->IsTransactionOpen(), 1);
    EXPECT_EQ(manager->CloseTransaction(), S_OK);
    EXPECT_EQ(manager->IsTransactionOpen(), 1) << "transactions nest";
    EXPECT_EQ(manager->CloseTransaction(), S_OK);
    EXPECT_EQ(manager->IsTransactionOpen(), 0);
    EXPECT_EQ(manager->CloseTransaction(), E_UNEXPECTED);
    EXPECT_EQ(manager->IsSwitchEngineOn(), 0);
    manager->Release();

    EXPECT_EQ(PT::KillMaterialPalette(&window), S_FALSE) << "no palette was open";
    EXPECT_EQ(PT::KillMaterialPalette(nullptr), E_INVALIDARG);
    EXPECT_EQ(PT::ScanCoreMaterials(nullptr, cores, supports), E_INVALIDARG);
  }
  ASSERT_EQ(dlclose(plugin), 0);

  EXPECT_EQ(MakeRefreshManager(), nullptr);
  EXPECT_EQ(PT::KillMaterialPalette(&window), E_FAIL);
  EXPECT_EQ(cores.Size(), 0);
  EXPECT_EQ(supports.Size(), 0);
}

}  // namespace
