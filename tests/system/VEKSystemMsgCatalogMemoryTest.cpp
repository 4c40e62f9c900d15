// Memory of the message catalogs: what the cache keeps for catalogs that do
// not exist, and running out of memory while a catalog is read. This program
// replaces the global allocator, which counts the bytes it has handed out and
// can be armed to refuse every request from a given size on.
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <new>
#include <optional>
#include <string>

#include <malloc.h>

#include <gtest/gtest.h>

#include <VEKSystem/VEKMsgCatalog.h>

#include "support/VEKScratchCatalogs.h"

namespace {

namespace fs = std::filesystem;

std::atomic<long long> gLiveBytes{0};
std::atomic<std::size_t> gRefusedFrom{std::numeric_limits<std::size_t>::max()};

void* Allocate(std::size_t iSize) {
  if (iSize >= gRefusedFrom.load(std::memory_order_relaxed)) throw std::bad_alloc();
  void* memory = std::malloc(iSize != 0 ? iSize : 1);
  if (memory == nullptr) throw std::bad_alloc();
  gLiveBytes.fetch_add(static_cast<long long>(malloc_usable_size(memory)),
                       std::memory_order_relaxed);
  return memory;
}

void Free(void* iMemory) noexcept {
  if (iMemory == nullptr) return;
  gLiveBytes.fetch_sub(static_cast<long long>(malloc_usable_size(iMemory)),
                       std::memory_order_relaxed);
  std::free(iMemory);
}

void* AllocateOrNull(std::size_t iSize) noexcept {
  try {
    return Allocate(iSize);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

}  // namespace

void* operator new(std::size_t iSize) { return Allocate(iSize); }
void* operator new[](std::size_t iSize) { return Allocate(iSize); }
void* operator new(std::size_t iSize, const std::nothrow_t&) noexcept {
  return AllocateOrNull(iSize);
}
void* operator new[](std::size_t iSize, const std::nothrow_t&) noexcept {
  return AllocateOrNull(iSize);
}
void operator delete(void* iMemory) noexcept { Free(iMemory); }
void operator delete[](void* iMemory) noexcept { Free(iMemory); }
void operator delete(void* iMemory, std::size_t) noexcept { Free(iMemory); }
void operator delete[](void* iMemory, std::size_t) noexcept { Free(iMemory); }
void operator delete(void* iMemory, const std::nothrow_t&) noexcept { Free(iMemory); }
void operator delete[](void* iMemory, const std::nothrow_t&) noexcept { Free(iMemory); }

namespace {

// A fresh catalog directory, alone on VEK_MSGCATALOG_PATH for the test; the
// variable is restored afterwards.
class VEKSystemMsgCatalogMemory : public testing::Test {
 protected:
  void SetUp() override {
    _root = _scratch.Root();
    ASSERT_FALSE(_root.empty());
  }

  void TearDown() override {
    gRefusedFrom = std::numeric_limits<std::size_t>::max();
  }

  static std::string Build(const std::string& iCatalog, const char* iKey) {
    return VEKMsgCatalog::BuildMessage(VEKString(iCatalog), iKey, nullptr, 0, VEKUnicodeString(),
                                       nullptr)
        .Text();
  }

  VEKScratchCatalogs _scratch{"VEKSystemMsgCatalogMemory"};
  fs::path _root;
};

// Ten thousand catalog names that exist nowhere, looked up on a search path
// of about 4 KB: what the cache keeps for them stays small, instead of
// growing with every name (one copy of the path each would be some 40 MB).
TEST_F(VEKSystemMsgCatalogMemory, ManyMissingCatalogsKeepLittleMemory) {
  std::string path = _root.string();
  for (int i = 0; path.size() < 4096; ++i)
    path += ":" + (_root / ("missing-" + std::to_string(i) + std::string(200, 'd'))).string();
  ASSERT_EQ(setenv("VEK_MSGCATALOG_PATH", path.c_str(), 1), 0);
  EXPECT_EQ(Build("Warm", "Key"), "Key");

  const long long before = gLiveBytes.load();
  for (int i = 0; i < 10000; ++i) {
    const std::string name = "Missing" + std::to_string(i);
    ASSERT_EQ(Build(name, "Key"), "Key") << name;
  }
  EXPECT_LT(gLiveBytes.load() - before, 1 << 20);
}

// A catalog whose reading runs out of memory is not kept half read: once
// memory is there again, the next lookup reads the whole file.
TEST_F(VEKSystemMsgCatalogMemory, ReadingOutOfMemoryCachesNothing) {
  const std::string big(2 << 20, 'x');
  std::ofstream(_root / "Large.nls") << "Before = \"first\";\n"
                                     << "Big = \"" << big << "\";\n"
                                     << "After = \"last\";\n";

  gRefusedFrom = 1 << 20;
  try {
    Build("Large", "After");
  } catch (const std::bad_alloc&) {
  }
  gRefusedFrom = std::numeric_limits<std::size_t>::max();

  EXPECT_EQ(Build("Large", "Before"), "first");
  EXPECT_EQ(Build("Large", "After"), "last");
  EXPECT_TRUE(Build("Large", "Big") == big) << "the long text is not read whole";
}

}  // namespace
