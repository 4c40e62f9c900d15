// The held managers are released exactly once when the library is unloaded.
// The library is loaded with dlopen into a process that links the platform
// only, both managers are filled, and dlclose must give back the held
// references and take the library out of the process.
#include <dlfcn.h>

#include <gtest/gtest.h>

#include <VEKMatFramework/VEKMatComponentNames.h>
#include <VEKMatInterfaces/VEKMaterialProtectedTools.h>
#include <VEKSystem/VEKSystemRegistration.h>

#include "support/VEKMatServiceFakes.h"
#include "support/VEKSystemFakes.h"

#ifndef VEK_MATINTFSERVICES_PATH
#error "VEK_MATINTFSERVICES_PATH must give the path of the built library"
#endif

namespace {

bool IsLoaded(const char* iPath) {
  void* handle = dlopen(iPath, RTLD_NOW | RTLD_NOLOAD);
  if (handle == nullptr) return false;
  dlclose(handle);
  return true;
}

// The mangled names of the two getters, whose types are exactly those
// declared in VEKMaterialProtectedTools.h.
using GetVisuManagerFunction = VEKIMatVisuManager_var (*)();
using GetVisuRefreshManagerFunction = VEKIMatVisuRefreshManager_var (*)();

TEST(VEKMaterialToolsUnload, HeldManagersAreReleasedOnceAtUnload) {
  ASSERT_FALSE(IsLoaded(VEK_MATINTFSERVICES_PATH)) << "the test must not link the library";
  VEKFakeVisuManager visuManager;
  VEKFakeVisuRefreshManager refreshManager;
  const VEKSystemRegistration::ScopedComponentFactory visuFactory(kVEKMatVisuManager,
                                                                  VEKHandOut(&visuManager));
  const VEKSystemRegistration::ScopedComponentFactory refreshFactory(kVEKMatVisuRefreshManager,
                                                                     VEKHandOut(&refreshManager));

  void* library = dlopen(VEK_MATINTFSERVICES_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  const auto getVisuManager = reinterpret_cast<GetVisuManagerFunction>(
      dlsym(library, "_ZN25VEKMaterialProtectedTools14GetVisuManagerEv"));
  const auto getRefreshManager = reinterpret_cast<GetVisuRefreshManagerFunction>(
      dlsym(library, "_ZN25VEKMaterialProtectedTools21GetVisuRefreshManagerEv"));
  ASSERT_NE(getVisuManager, nullptr);
  ASSERT_NE(getRefreshManager, nullptr);
  EXPECT_EQ(getVisuManager(), &visuManager);
  EXPECT_EQ(getVisuManager(), &visuManager);
  EXPECT_EQ(getRefreshManager(), &refreshManager);
  EXPECT_EQ(VEKRefCountOf(&visuManager), 2u);
  EXPECT_EQ(VEKRefCountOf(&refreshManager), 2u);

  ASSERT_EQ(dlclose(library), 0);
  EXPECT_FALSE(IsLoaded(VEK_MATINTFSERVICES_PATH));
  EXPECT_EQ(VEKRefCountOf(&visuManager), 1u) << "the held reference was given back once";
  EXPECT_EQ(VEKRefCountOf(&refreshManager), 1u);
}

}  // namespace
