// The platform library loaded and unloaded again and again by a program that
// is not linked to it: it leaves the process each time, and takes its tables
// with it. The test plugin pulls it in, fills its dictionary, component and
// meta-class tables at load and empties them at unload.
#include <dlfcn.h>
#include <malloc.h>

#include <cstddef>

#include <gtest/gtest.h>

namespace {

constexpr const char* kPlugin = VEK_TEST_PLUGIN_PATH;
constexpr const char* kPlatform = VEK_SYSTEM_LIBRARY_PATH;

bool IsLoaded(const char* iPath) {
  void* handle = dlopen(iPath, RTLD_LAZY | RTLD_NOLOAD);
  if (handle == nullptr) return false;
  dlclose(handle);
  return true;
}

void LoadAndUnload() {
  void* plugin = dlopen(kPlugin, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(plugin, nullptr) << dlerror();
  EXPECT_TRUE(IsLoaded(kPlatform));
  dlclose(plugin);
  EXPECT_FALSE(IsLoaded(kPlugin));
  EXPECT_FALSE(IsLoaded(kPlatform));
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kPlainHeap = false;  // the sanitizers' allocators replace it
#else
constexpr bool kPlainHeap = true;
#endif

TEST(VEKSystemUnload, ThePlatformLeavesWithItsTablesEachCycle) {
  ASSERT_FALSE(IsLoaded(kPlatform)) << "the program must not be linked to the platform";
  // The first cycles let the loader and the runtime settle their own caches.
  for (int cycle = 0; cycle < 3; ++cycle) LoadAndUnload();
  const std::size_t before = mallinfo2().uordblks;
  constexpr int kCycles = 20;
  for (int cycle = 0; cycle < kCycles; ++cycle) LoadAndUnload();
  const std::size_t after = mallinfo2().uordblks;
  // Under the address sanitizer the leak check at exit finds what an
  // unloaded library left behind, which nothing can reach any more; the
  // sanitizers' allocators keep the heap figures to themselves.
  if (!kPlainHeap) return;
  // The platform's tables take about 1.5 KB a cycle; the loader and the test
  // framework may keep a few dozen bytes of their own.
  const double perCycle = (static_cast<double>(after) - static_cast<double>(before)) / kCycles;
  EXPECT_LE(perCycle, 256.0) << "heap grew by " << perCycle << " bytes a cycle";
}

}  // namespace
