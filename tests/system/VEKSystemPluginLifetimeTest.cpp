// A plugin unloaded while it is in use: objects made by its code keep it
// mapped however they were made and however they die, calls in flight finish
// before its registrations leave, no call into it is let in once it begins
// to unload, and once nothing of it is in use it leaves the process, with
// every registration of its instance. Both ways of loading it: a raw dlopen
// and the platform's VEKLoadPlugin.
#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <VEKSystem/VEKBaseUnknown_var.h>
#include <VEKSystem/VEKIAlias.h>
#include <VEKSystem/VEKInstantiateComponent.h>
#include <VEKSystem/VEKMsgCatalog.h>
#include <VEKSystem/VEKObject.h>
#include <VEKSystem/VEKPlugin.h>
#include <VEKSystem/VEKSystemRegistration.h>
#include <VEKSystem/VEKUnicodeString.h>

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

// The plugin opened the host's way (dlopen) or the platform's (VEKLoadPlugin).
class LoadedPlugin {
 public:
  // iMayBeInUse: a load that finds the previous one still in use may fail.
  explicit LoadedPlugin(bool iByPlatform, bool iMayBeInUse = false) {
    if (iByPlatform)
      _plugin = VEKLoadPlugin(kPlugin);
    else
      _handle = dlopen(kPlugin, RTLD_NOW | RTLD_LOCAL);
    if (iMayBeInUse && iByPlatform && _plugin == nullptr)
      EXPECT_NE(std::string(VEKPluginLoadError()).find("still in use"), std::string::npos);
    else
      EXPECT_TRUE(_plugin != nullptr || _handle != nullptr) << VEKPluginLoadError();
  }
  ~LoadedPlugin() { Unload(); }
  LoadedPlugin(const LoadedPlugin&) = delete;
  LoadedPlugin& operator=(const LoadedPlugin&) = delete;

  // A function the plugin exports, found while it is loaded.
  template <class Function>
  Function* Exported(const char* iName) const {
    void* handle = dlopen(kPlugin, RTLD_LAZY | RTLD_NOLOAD);
    if (handle == nullptr) return nullptr;
    void* found = dlsym(handle, iName);
    dlclose(handle);
    return reinterpret_cast<Function*>(found);
  }

  void Unload() {
    if (_handle != nullptr) dlclose(_handle);
    VEKUnloadPlugin(_plugin);
    _handle = nullptr;
    _plugin = nullptr;
  }

 private:
  void* _handle = nullptr;
  VEKPlugin* _plugin = nullptr;
};

const struct {
  const char* name;
  bool byPlatform;
} kLoaders[] = {{"dlopen", false}, {"VEKLoadPlugin", true}};

// What the plugin's own code hands out: a child it makes with a plain new.
VEKBaseUnknown* ChildOfThePlugin(const LoadedPlugin& iPlugin) {
  auto* make = iPlugin.Exported<VEKBaseUnknown*()>("VEKTestPlugin_MakeChild");
  return make != nullptr ? make() : nullptr;
}

// A safe point of the platform: an object's last Release.
void ReleaseSomeObject() { VEKBaseUnknown_var(new VEKObject("VEKNull", nullptr), VEKAdoptRef); }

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

// Four threads use the plugin's late type, component and child objects while
// the main thread loads and unloads it, for a bounded time, either way.
TEST(VEKSystemPluginLifetime, UsingThePluginWhileItIsLoadedAndUnloadedIsSafe) {
  ASSERT_FALSE(PluginIsLoaded());
  for (const auto& loader : kLoaders) {
    SCOPED_TRACE(loader.name);
    // The loader orders a module's unloading before its next loading at the
    // same address, but the thread sanitizer cannot see the loader's lock; a
    // load waits for the users' current step so that it sees that order too.
    // Unloading stays free to meet any step of theirs. The users hold back
    // while a load waits, which the lock alone would let them starve.
    std::shared_mutex loading;
    std::atomic<bool> loadWaiting{false};
    std::atomic<bool> stop{false};
    std::atomic<long> answered{0};
    std::vector<std::thread> users;
    for (int t = 0; t < 4; ++t) {
      users.emplace_back([&, t] {
        std::vector<VEKBaseUnknown*> held;
        while (!stop.load()) {
          while (loadWaiting.load()) std::this_thread::yield();
          const std::shared_lock<std::shared_mutex> step(loading);
          VEKBaseUnknown* alias = kWays[t % 2].make();
          if (alias == nullptr) continue;
          if (VEKAliasOf(alias) == "from the plugin") answered.fetch_add(1);
          // Some are kept a while, so that unloading meets live objects. A
          // host that opened the plugin itself also has its exported code
          // make children, which keep it too (code of a plugin the platform
          // unloaded is reached only through its live objects).
          held.push_back(alias);
          if (!loader.byPlatform && held.size() % 3 == 0) {
            void* handle = dlopen(kPlugin, RTLD_LAZY | RTLD_NOLOAD);
            if (handle != nullptr) {
              if (auto* make = reinterpret_cast<VEKBaseUnknown* (*)()>(
                      dlsym(handle, "VEKTestPlugin_MakeChild")))
                held.push_back(make());
              dlclose(handle);
            }
          }
          if (held.size() > 8) {
            for (VEKBaseUnknown* object : held) object->Release();
            held.clear();
          }
        }
        const std::shared_lock<std::shared_mutex> step(loading);
        for (VEKBaseUnknown* object : held) object->Release();
      });
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(750);
    int cycles = 0;
    while (std::chrono::steady_clock::now() < end) {
      std::optional<LoadedPlugin> plugin;
      loadWaiting.store(true);
      {
        const std::unique_lock<std::shared_mutex> load(loading);
        plugin.emplace(loader.byPlatform, true);
      }
      loadWaiting.store(false);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
      plugin.reset();
      ++cycles;
    }
    stop.store(true);
    for (std::thread& user : users) user.join();
    VEKCloseUnusedPlugins();
    EXPECT_GT(cycles, 0);
    EXPECT_GT(answered.load(), 0);
    EXPECT_FALSE(PluginIsLoaded());
  }
}

TEST(VEKSystemPluginLifetime, AnObjectThePluginsOwnCodeMadeKeepsItMapped) {
  ASSERT_FALSE(PluginIsLoaded());
  for (const auto& loader : kLoaders) {
    SCOPED_TRACE(loader.name);
    LoadedPlugin plugin(loader.byPlatform);
    VEKBaseUnknown* child = ChildOfThePlugin(plugin);
    ASSERT_NE(child, nullptr);
    plugin.Unload();
    EXPECT_TRUE(PluginIsLoaded());
    EXPECT_EQ(VEKAliasOf(child), "a child of the plugin");
    child->Release();
    EXPECT_FALSE(PluginIsLoaded());
  }
}

// A plain delete gives the object's pin back at the thread's next quiescent
// point: the plugin closes then instead of staying mapped for ever.
TEST(VEKSystemPluginLifetime, AnObjectDestroyedByPlainDeleteGivesItsPinBack) {
  ASSERT_FALSE(PluginIsLoaded());
  for (const auto& loader : kLoaders) {
    SCOPED_TRACE(loader.name);
    const struct {
      const char* name;
      VEKBaseUnknown* (*make)(const LoadedPlugin&);
    } kMade[] = {{"child", &ChildOfThePlugin},
                 {"component", [](const LoadedPlugin&) { return AliasAsComponent(); }}};
    for (const auto& made : kMade) {
      SCOPED_TRACE(made.name);
      LoadedPlugin plugin(loader.byPlatform);
      VEKBaseUnknown* object = made.make(plugin);
      ASSERT_NE(object, nullptr);
      plugin.Unload();
      EXPECT_TRUE(PluginIsLoaded());
      delete object;
      // The deleting thread may still be in the plugin's code until then.
      ReleaseSomeObject();
      EXPECT_TRUE(PluginIsLoaded());
      VEKCloseUnusedPlugins();
      EXPECT_FALSE(PluginIsLoaded());
    }
  }
}

// A registration the plugin never removed leaves with the instance that
// made it: what it stood on top of is in force again, and a new instance
// loaded from the same path never runs the old instance's code.
TEST(VEKSystemPluginLifetime, ALeakedRegistrationLeavesWithItsInstance) {
  ASSERT_FALSE(PluginIsLoaded());
  constexpr const char* kLeaked = "VEKTestPlugin_Leaked";
  const VEKSystemRegistration::ScopedComponentFactory host(
      kLeaked, [] { return static_cast<VEKBaseUnknown*>(new VEKFakeAlias("from the host")); });
  const auto made = [&] {
    void* found = nullptr;
    if (FAILED(VEKInstantiateComponent(kLeaked, IID_VEKIAlias, &found))) return std::string();
    const VEKBaseUnknown_var object(static_cast<VEKBaseUnknown*>(found), VEKAdoptRef);
    return VEKAliasOf(object.Get());
  };
  for (const auto& loader : kLoaders) {
    SCOPED_TRACE(loader.name);
    {
      LoadedPlugin plugin(loader.byPlatform);
      auto* leak = plugin.Exported<void(const char*)>("VEKTestPlugin_LeakRegistration");
      ASSERT_NE(leak, nullptr);
      leak(kLeaked);
      EXPECT_EQ(made(), "a child of the plugin");
    }
    EXPECT_FALSE(PluginIsLoaded());
    EXPECT_EQ(made(), "from the host");
    // Loaded again from the same path: the old registration does not come back.
    LoadedPlugin again(loader.byPlatform);
    EXPECT_EQ(made(), "from the host");
  }
}

// A catalog text the plugin registered and never removed leaves with the
// instance too, also while an object of the plugin keeps it mapped: the
// host's text under the same key is in force again.
TEST(VEKSystemPluginLifetime, ALeakedCatalogTextLeavesWithItsInstance) {
  ASSERT_FALSE(PluginIsLoaded());
  const VEKSystemRegistration::ScopedCatalogText host("VEKTestPluginCatalog", "Key",
                                                      "from the host");
  const auto text = [] {
    return VEKMsgCatalog::BuildMessage("VEKTestPluginCatalog", "Key", nullptr, 0,
                                       VEKUnicodeString(), nullptr);
  };
  for (const auto& loader : kLoaders) {
    for (const bool childAlive : {false, true}) {
      SCOPED_TRACE(std::string(loader.name) + (childAlive ? ", a child alive" : ""));
      VEKBaseUnknown* child = nullptr;
      {
        LoadedPlugin plugin(loader.byPlatform);
        auto* leak = plugin.Exported<void(const char*, const char*, const char*)>(
            "VEKTestPlugin_LeakCatalogText");
        ASSERT_NE(leak, nullptr);
        leak("VEKTestPluginCatalog", "Key", "from the plugin");
        EXPECT_EQ(text(), "from the plugin");
        if (childAlive) child = ChildOfThePlugin(plugin);
      }
      // The host's dlclose leaves a raw-opened instance mapped under the
      // child: its texts leave with it, as its factories do.
      if (child != nullptr && loader.byPlatform) {
        EXPECT_EQ(text(), "from the host") << "in force after VEKUnloadPlugin";
      }
      if (child != nullptr) child->Release();
      EXPECT_FALSE(PluginIsLoaded());
      EXPECT_EQ(text(), "from the host");
    }
  }
}

// A file opened with a raw dlopen and then with VEKLoadPlugin belongs to the
// host's load: VEKUnloadPlugin gives back only its own handle, and the
// registrations stay until the host's dlclose, when they leave with it.
TEST(VEKSystemPluginLifetime, ARawOpenedPluginKeepsItsRegistrationsUntilTheHostCloses) {
  ASSERT_FALSE(PluginIsLoaded());
  void* host = dlopen(kPlugin, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(host, nullptr) << dlerror();
  VEKPlugin* plugin = VEKLoadPlugin(kPlugin);
  ASSERT_NE(plugin, nullptr);
  VEKUnloadPlugin(plugin);
  EXPECT_TRUE(PluginIsLoaded());
  for (const auto& way : kWays) {
    SCOPED_TRACE(way.name);
    VEKBaseUnknown* made = way.make();
    ASSERT_NE(made, nullptr);
    made->Release();
  }
  dlclose(host);
  EXPECT_FALSE(PluginIsLoaded());
  for (const auto& way : kWays) EXPECT_EQ(way.make(), nullptr) << way.name;
}

// A static destructor of the plugin that asks for the plugin's own component
// while the plugin unloads gets nothing: the code it would run is being
// unmapped.
TEST(VEKSystemPluginLifetime, NoCallIntoThePluginIsLetInWhileItFinalises) {
  ASSERT_FALSE(PluginIsLoaded());
  for (const auto& loader : kLoaders) {
    SCOPED_TRACE(loader.name);
    IUnknown* leftover = nullptr;
    {
      LoadedPlugin plugin(loader.byPlatform);
      auto* atExit =
          plugin.Exported<void(IUnknown**)>("VEKTestPlugin_MakeComponentAtExitInto");
      ASSERT_NE(atExit, nullptr);
      atExit(&leftover);
    }
    EXPECT_FALSE(PluginIsLoaded());
    // Releasing one made now would run unmapped code: it is only reported.
    EXPECT_EQ(leftover, nullptr);
  }
}

// VEKUnloadPlugin takes the registrations out at once; the module closes
// with the last object of its classes (at once when there is none).
TEST(VEKSystemPluginLifetime, APluginThePlatformLoadedClosesWithItsLastObject) {
  ASSERT_FALSE(PluginIsLoaded());
  VEKPlugin* plugin = VEKLoadPlugin(kPlugin);
  ASSERT_NE(plugin, nullptr) << dlerror();
  std::vector<VEKBaseUnknown*> objects;
  for (const auto& way : kWays) objects.push_back(way.make());
  for (VEKBaseUnknown* object : objects) ASSERT_NE(object, nullptr);
  VEKUnloadPlugin(plugin);
  for (const auto& way : kWays) {
    SCOPED_TRACE(way.name);
    EXPECT_EQ(way.make(), nullptr);
  }
  for (VEKBaseUnknown* object : objects) {
    EXPECT_TRUE(PluginIsLoaded());
    EXPECT_EQ(VEKAliasOf(object), "from the plugin");
    object->Release();
  }
  EXPECT_FALSE(PluginIsLoaded());

  VEKUnloadPlugin(VEKLoadPlugin(kPlugin));
  EXPECT_FALSE(PluginIsLoaded());
  // Loaded twice, it is unloaded with the second handle.
  VEKPlugin* first = VEKLoadPlugin(kPlugin);
  VEKPlugin* second = VEKLoadPlugin(kPlugin);
  VEKUnloadPlugin(first);
  const VEKBaseUnknown_var stillThere(AliasAsComponent(), VEKAdoptRef);
  EXPECT_NE(stillThere, nullptr);
  VEKUnloadPlugin(second);
  EXPECT_EQ(AliasAsComponent(), nullptr);
  EXPECT_EQ(VEKLoadPlugin("/nonexistent/VEKNoSuchPlugin.so"), nullptr);
  EXPECT_NE(std::string(VEKPluginLoadError()).find("VEKNoSuchPlugin.so"), std::string::npos);
}

// A plain base object that the plugin's factory made holds the plugin by the
// pin of that call alone; its last Release, from the host, gives it back at
// once, as for an object of the plugin's own classes.
TEST(VEKSystemPluginLifetime, APlainObjectThePluginMadeClosesItAtItsLastRelease) {
  ASSERT_FALSE(PluginIsLoaded());
  const std::size_t liveBefore = VEKLiveObjectCount();
  VEKPlugin* plugin = VEKLoadPlugin(kPlugin);
  ASSERT_NE(plugin, nullptr) << VEKPluginLoadError();
  void* made = nullptr;
  ASSERT_EQ(VEKInstantiateComponent("VEKTestPlugin_Plain", IID_IUnknown, &made), S_OK);
  auto* object = static_cast<VEKBaseUnknown*>(made);
  ASSERT_NE(object, nullptr);
  EXPECT_STREQ(object->IsA(), "VEKBaseUnknown");
  VEKUnloadPlugin(plugin);
  EXPECT_TRUE(PluginIsLoaded());
  object->Release();
  EXPECT_FALSE(PluginIsLoaded());
  EXPECT_EQ(VEKLiveObjectCount(), liveBefore);
}

// Waits, closing unused plugins, until the plugin has left or 10 s passed.
bool PluginLeavesSoon() {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (;;) {
    VEKCloseUnusedPlugins();
    if (!PluginIsLoaded()) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// An object's method that releases its own last reference after the host
// unloaded the plugin goes on in the plugin's code: the plugin stays mapped
// until a close point after it returned.
TEST(VEKSystemPluginLifetime, AMethodReleasingItsOwnObjectReturnsThroughMappedCode) {
  ASSERT_FALSE(PluginIsLoaded());
  for (const auto& loader : kLoaders) {
    SCOPED_TRACE(loader.name);
    LoadedPlugin plugin(loader.byPlatform);
    void* found = nullptr;
    ASSERT_EQ(VEKInstantiateComponent("VEKTestPlugin_SelfClosing", IID_VEKIAlias, &found), S_OK);
    plugin.Unload();
    ReleaseSomeObject();
    EXPECT_EQ(static_cast<VEKIAlias*>(found)->GetAliasText(), VEKUnicodeString("closed"));
    EXPECT_TRUE(PluginIsLoaded());
    VEKCloseUnusedPlugins();
    EXPECT_FALSE(PluginIsLoaded());
  }
}

// A thread the plugin started drops the last reference of its object after
// the host unloaded the plugin, then returns through its own thread function.
TEST(VEKSystemPluginLifetime, APluginThreadDroppingTheLastReferenceReturnsThroughMappedCode) {
  ASSERT_FALSE(PluginIsLoaded());
  for (const auto& loader : kLoaders) {
    SCOPED_TRACE(loader.name);
    std::atomic<int> stage{0};
    {
      LoadedPlugin plugin(loader.byPlatform);
      auto* onThread =
          plugin.Exported<void(IUnknown*, std::atomic<int>*)>("VEKTestPlugin_ReleaseOnThread");
      ASSERT_NE(onThread, nullptr);
      IUnknown* alias = AliasAsComponent();
      ASSERT_NE(alias, nullptr);
      onThread(alias, &stage);
    }
    stage.store(1);
    while (stage.load() != 2) std::this_thread::yield();
    // Closing now must wait for the thread to have left the plugin's code.
    VEKCloseUnusedPlugins();
    EXPECT_TRUE(PluginLeavesSoon());
  }
}

// A thread paused inside the destruction of a plugin object, in a base of it
// that is destroyed after the platform's: no close, on any thread, unmaps
// the plugin under it.
TEST(VEKSystemPluginLifetime, NoCloseRunsWhileAnotherThreadIsStillInTheDyingObjectsCode) {
  ASSERT_FALSE(PluginIsLoaded());
  static std::atomic<int> paused{0};
  static std::atomic<bool> resume{false};
  for (const auto& loader : kLoaders) {
    SCOPED_TRACE(loader.name);
    paused.store(0);
    resume.store(false);
    LoadedPlugin plugin(loader.byPlatform);
    auto* inTail = plugin.Exported<void(void (*)())>("VEKTestPlugin_CallInTail");
    ASSERT_NE(inTail, nullptr);
    inTail([] {
      paused.store(1);
      while (!resume.load()) std::this_thread::yield();
    });
    void* found = nullptr;
    ASSERT_EQ(VEKInstantiateComponent("VEKTestPlugin_Tailed", IID_VEKIAlias, &found), S_OK);
    plugin.Unload();
    std::thread dying([found] { static_cast<IUnknown*>(found)->Release(); });
    while (paused.load() == 0) std::this_thread::yield();
    // Every close point of another thread.
    ReleaseSomeObject();
    VEKCloseUnusedPlugins();
    EXPECT_TRUE(PluginIsLoaded());
    resume.store(true);
    dying.join();
    EXPECT_TRUE(PluginLeavesSoon());
  }
}

// A load of the plugin while its previous load is still mapped (an object of
// it alive) fails and says why, instead of giving a handle that makes
// nothing; once the object is gone the plugin loads afresh.
TEST(VEKSystemPluginLifetime, ALoadWhileThePreviousOneIsStillInUseFailsAndSaysWhy) {
  ASSERT_FALSE(PluginIsLoaded());
  VEKPlugin* first = VEKLoadPlugin(kPlugin);
  ASSERT_NE(first, nullptr);
  VEKBaseUnknown* alias = AliasAsComponent();
  ASSERT_NE(alias, nullptr);
  VEKUnloadPlugin(first);
  EXPECT_EQ(VEKLoadPlugin(kPlugin), nullptr);
  EXPECT_NE(
      std::string(VEKPluginLoadError()).find("the previous load is still in use by 1 objects"),
      std::string::npos)
      << VEKPluginLoadError();
  alias->Release();
  VEKCloseUnusedPlugins();
  EXPECT_FALSE(PluginIsLoaded());
  VEKPlugin* again = VEKLoadPlugin(kPlugin);
  ASSERT_NE(again, nullptr) << VEKPluginLoadError();
  {
    const VEKBaseUnknown_var made(AliasAsComponent(), VEKAdoptRef);
    EXPECT_NE(made, nullptr);
  }
  VEKUnloadPlugin(again);
  EXPECT_FALSE(PluginIsLoaded());
}

// A bare file name that the loader finds through LD_LIBRARY_PATH (set for
// this suite) names the same plugin: the platform holds it, so that its
// registrations leave at VEKUnloadPlugin even while an object of it lives.
TEST(VEKSystemPluginLifetime, APluginLoadedByABareNameIsThePlatformsToo) {
  ASSERT_FALSE(PluginIsLoaded());
  VEKPlugin* plugin = VEKLoadPlugin(VEK_TEST_PLUGIN_FILE_NAME);
  ASSERT_NE(plugin, nullptr) << VEKPluginLoadError();
  VEKBaseUnknown* alias = AliasAsComponent();
  ASSERT_NE(alias, nullptr);
  VEKUnloadPlugin(plugin);
  EXPECT_EQ(AliasAsComponent(), nullptr);
  EXPECT_TRUE(PluginIsLoaded());
  alias->Release();
  VEKCloseUnusedPlugins();
  EXPECT_FALSE(PluginIsLoaded());
}

TEST(VEKSystemPluginLifetimeDeathTest, UnloadingThePluginFromItsOwnFactoryIsReported) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        VEKPlugin* plugin = VEKLoadPlugin(kPlugin);
        void* handle = dlopen(kPlugin, RTLD_LAZY | RTLD_NOLOAD);
        auto* unloadFrom = reinterpret_cast<void (*)(VEKPlugin*)>(
            dlsym(handle, "VEKTestPlugin_UnloadFromFactory"));
        dlclose(handle);
        unloadFrom(plugin);
        void* found = nullptr;
        VEKInstantiateComponent("VEKTestPlugin_Unloader", IID_VEKIAlias, &found);
      },
      std::string(kPlugin) + ".*unloaded from inside its own call");
}


// The second plugin's declaration is refused while the loader initialises
// it: no handler can unwind out of the loader, so the process ends, and the
// report names both modules by file (their framework names are the same).
TEST(VEKSystemPluginLifetimeDeathTest, ADifferentSecondDeclarationNamesBothModuleFiles) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        dlopen(VEK_CONFLICT_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
        dlopen(VEK_OTHER_CONFLICT_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
      },
      std::string("declared by VEKConflictPlugin in ") + VEK_CONFLICT_PLUGIN_PATH +
          " and differently by VEKConflictPlugin in " + VEK_OTHER_CONFLICT_PLUGIN_PATH);
}

}  // namespace
