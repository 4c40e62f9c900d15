// The platform libraries loaded and unloaded again and again by a program that
// is not linked to them: they leave the process each time, and take their
// tables with them. The test plugins pull them in, fill their dictionary,
// component, meta-class, knowledge-type and typing tables at load and empty
// them at unload.
#include <dlfcn.h>
#include <malloc.h>

#include <cstddef>

#include <gtest/gtest.h>

#include <VEKSystem/IUnknown.h>

namespace {

struct Plugin {
  const char* path;
  const char* platform;  // the platform library it pulls in
};
constexpr Plugin kPlugins[] = {
    {VEK_TEST_PLUGIN_PATH, VEK_SYSTEM_LIBRARY_PATH},
    {VEK_TEST_FRAMEWORK_PLUGIN_PATH, VEK_FRAMEWORK_LIBRARY_PATH},
};

bool IsLoaded(const char* iPath) {
  void* handle = dlopen(iPath, RTLD_LAZY | RTLD_NOLOAD);
  if (handle == nullptr) return false;
  dlclose(handle);
  return true;
}

// What a host does before it lets the platform go: it calls
// VEKCloseUnusedPlugins while it holds the platform, so that what the
// platform kept of itself for closes made inside a Release is given back.
void CloseUnusedPluginsAndLetThePlatformGo() {
  void* platform = dlopen(VEK_SYSTEM_LIBRARY_PATH, RTLD_LAZY | RTLD_NOLOAD);
  if (platform == nullptr) return;
  // VEKCloseUnusedPlugins() (VEKPlugin.h), by its C++ name.
  auto* closeUnused = reinterpret_cast<void (*)()>(dlsym(platform, "_Z21VEKCloseUnusedPluginsv"));
  ASSERT_NE(closeUnused, nullptr);
  closeUnused();
  dlclose(platform);
}

void LoadAndUnload(const Plugin& iPlugin) {
  void* plugin = dlopen(iPlugin.path, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(plugin, nullptr) << dlerror();
  EXPECT_TRUE(IsLoaded(iPlugin.platform));
  dlclose(plugin);
  CloseUnusedPluginsAndLetThePlatformGo();
  EXPECT_FALSE(IsLoaded(iPlugin.path));
  EXPECT_FALSE(IsLoaded(iPlugin.platform));
  EXPECT_FALSE(IsLoaded(VEK_SYSTEM_LIBRARY_PATH));
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kPlainHeap = false;  // the sanitizers' allocators replace it
#else
constexpr bool kPlainHeap = true;
#endif

#ifdef VEK_COVERAGE_RUNTIME
// The profile runtime of each instrumented library keeps about 150 bytes a
// load (measured: 316 bytes a cycle for one plugin and the platform, 434 with
// the framework), still well below the platform's tables.
constexpr double kRuntimeBytesPerCycle = 512.0;
#else
constexpr double kRuntimeBytesPerCycle = 0.0;
#endif

TEST(VEKSystemUnload, ThePlatformLeavesWithItsTablesEachCycle) {
  for (const Plugin& plugin : kPlugins) {
    SCOPED_TRACE(plugin.path);
    ASSERT_FALSE(IsLoaded(plugin.platform)) << "the program must not be linked to the platform";
    // The first cycles let the loader and the runtime settle their own caches
    // (on i686 they grow by some KB over the first ten).
    for (int cycle = 0; cycle < 10; ++cycle) LoadAndUnload(plugin);
    const std::size_t before = mallinfo2().uordblks;
    constexpr int kCycles = 20;
    for (int cycle = 0; cycle < kCycles; ++cycle) LoadAndUnload(plugin);
    const std::size_t after = mallinfo2().uordblks;
    // Under the address sanitizer the leak check at exit finds what an
    // unloaded library left behind, which nothing can reach any more; the
    // sanitizers' allocators keep the heap figures to themselves.
    if (!kPlainHeap) continue;
    // The platform's tables took about 1.5 KB a cycle; the loader and the
    // test framework may keep a few dozen bytes of their own.
    const double perCycle = (static_cast<double>(after) - static_cast<double>(before)) / kCycles;
    EXPECT_LE(perCycle, 256.0 + kRuntimeBytesPerCycle)
        << "heap grew by " << perCycle << " bytes a cycle";
  }
}

// The host closes the plugin, then the platform, while an object of the
// plugin is alive: both stay mapped. The plugin is closed by the object's
// last Release, which returns to the host without running unmapped code;
// the platform leaves at the host's next call, as the host lets it go.
TEST(VEKSystemUnload, ThePlatformStaysWhileAPluginObjectLivesAndLeavesWithIt) {
  ASSERT_FALSE(IsLoaded(VEK_SYSTEM_LIBRARY_PATH))
      << "the program must not be linked to the platform";
  const struct {
    const char* name;
    bool platformFirst;  // the host opened the platform itself before the plugin
  } kHosts[] = {{"plugin only", false}, {"platform, then plugin", true}};
  for (const auto& host : kHosts) {
    SCOPED_TRACE(host.name);
    void* platform = host.platformFirst ? dlopen(VEK_SYSTEM_LIBRARY_PATH, RTLD_NOW) : nullptr;
    void* plugin = dlopen(VEK_TEST_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(plugin, nullptr) << dlerror();
    using MakeUnknownChild = IUnknown* (*)();  // the type of VEKTestPlugin_MakeUnknownChild
    auto* make =
        reinterpret_cast<MakeUnknownChild>(dlsym(plugin, "VEKTestPlugin_MakeUnknownChild"));
    ASSERT_NE(make, nullptr);
    IUnknown* child = make();
    ASSERT_NE(child, nullptr);
    dlclose(plugin);
    if (platform != nullptr) dlclose(platform);
    EXPECT_TRUE(IsLoaded(VEK_TEST_PLUGIN_PATH));
    EXPECT_TRUE(IsLoaded(VEK_SYSTEM_LIBRARY_PATH));
    EXPECT_EQ(child->Release(), 0u);
    // The plugin is closed by then; the loader may still keep it for the
    // platform, which it can have lent a symbol to (the sanitizers' builds).
    CloseUnusedPluginsAndLetThePlatformGo();
    EXPECT_FALSE(IsLoaded(VEK_TEST_PLUGIN_PATH));
    EXPECT_FALSE(IsLoaded(VEK_SYSTEM_LIBRARY_PATH));
  }
}

}  // namespace
