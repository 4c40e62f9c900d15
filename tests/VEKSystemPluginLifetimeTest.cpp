// A plugin unloaded while it is in use: objects made by its code keep it
// mapped, calls in flight finish before its registrations leave, and once
// nothing of it is in use it leaves the process.
#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <shared_mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <VEKSystem/VEKBaseUnknown_var.h>
#include <VEKSystem/VEKIAlias.h>
#include <VEKSystem/VEKInstantiateComponent.h>
#include <VEKSystem/VEKObject.h>

#include "support/VEKSystemFakes.h"

namespace {

constexpr const char* kPlugin = VEK_TEST_PLUGIN_PATH;
constexpr const char* kLateType = "VEKTestPlugin_Type";
constexpr const char* kComponent = "VEKTestPlugin_Component";

bool PluginIsLoaded() {
  void* handle = dlopen(kPlugin, RTLD_LAZY | RTLD_NOLOAD);
  if (handle == nullptr) return false;
  dlclose(handle);
  return true;
}

// The plugin's alias, reached through the dictionary or as a component; null
// while the plugin is not loaded.
VEKBaseUnknown* AliasThroughDictionary() {
  const VEKBaseUnknown_var owner(new VEKObject(kLateType, nullptr), VEKAdoptRef);
  void* found = nullptr;
  if (FAILED(owner->QueryInterface(IID_VEKIAlias, &found))) return nullptr;
  return static_cast<VEKBaseUnknown*>(found);
}

VEKBaseUnknown* AliasAsComponent() {
  void* found = nullptr;
  if (FAILED(VEKInstantiateComponent(kComponent, IID_VEKIAlias, &found))) return nullptr;
  return static_cast<VEKBaseUnknown*>(found);
}

const struct {
  const char* name;
  VEKBaseUnknown* (*make)();
} kWays[] = {{"dictionary", &AliasThroughDictionary}, {"component", &AliasAsComponent}};

TEST(VEKSystemPluginLifetime, AnObjectMadeByThePluginKeepsItMappedAfterDlclose) {
  ASSERT_FALSE(PluginIsLoaded());
  for (const auto& way : kWays) {
    SCOPED_TRACE(way.name);
    void* plugin = dlopen(kPlugin, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(plugin, nullptr) << dlerror();
    VEKBaseUnknown* alias = way.make();
    ASSERT_NE(alias, nullptr);
    dlclose(plugin);
    EXPECT_TRUE(PluginIsLoaded());
    EXPECT_EQ(VEKAliasOf(alias), "from the plugin");
    alias->Release();
    // Nothing of it is in use any more: it left, and its registrations too.
    EXPECT_FALSE(PluginIsLoaded());
    EXPECT_EQ(way.make(), nullptr);
  }
}

// Four threads use the plugin's late type and component while the main thread
// loads and unloads it, for a bounded time.
TEST(VEKSystemPluginLifetime, UsingThePluginWhileItIsLoadedAndUnloadedIsSafe) {
  ASSERT_FALSE(PluginIsLoaded());
  // The loader orders a module's unloading before its next loading at the
  // same address, but the thread sanitizer cannot see the loader's lock; a
  // load waits for the users' current step so that it sees that order too.
  // Unloading stays free to meet any step of theirs.
  std::shared_mutex loading;
  std::atomic<bool> stop{false};
  std::atomic<long> answered{0};
  std::vector<std::thread> users;
  for (int t = 0; t < 4; ++t) {
    users.emplace_back([&, t] {
      std::vector<VEKBaseUnknown*> held;
      while (!stop.load()) {
        const std::shared_lock<std::shared_mutex> step(loading);
        VEKBaseUnknown* alias = kWays[t % 2].make();
        if (alias == nullptr) continue;
        if (VEKAliasOf(alias) == "from the plugin") answered.fetch_add(1);
        // Some are kept a while, so that unloading meets live objects.
        held.push_back(alias);
        if (held.size() > 8) {
          for (VEKBaseUnknown* object : held) object->Release();
          held.clear();
        }
      }
      const std::shared_lock<std::shared_mutex> step(loading);
      for (VEKBaseUnknown* object : held) object->Release();
    });
  }
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
  int cycles = 0;
  while (std::chrono::steady_clock::now() < end) {
    void* plugin = nullptr;
    {
      const std::unique_lock<std::shared_mutex> load(loading);
      plugin = dlopen(kPlugin, RTLD_NOW | RTLD_LOCAL);
    }
    if (plugin == nullptr) {
      ADD_FAILURE() << dlerror();
      break;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));
    dlclose(plugin);
    ++cycles;
  }
  stop.store(true);
  for (std::thread& user : users) user.join();
  EXPECT_GT(cycles, 0);
  EXPECT_GT(answered.load(), 0);
  EXPECT_FALSE(PluginIsLoaded());
}

}  // namespace
