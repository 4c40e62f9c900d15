// Memory of weak references: once an object has its weak control block, a
// weak reference made, resolved and ended allocates nothing. This program
// replaces the global allocator (which the base-object allocator also uses)
// to count the allocations made.
#include <atomic>
#include <cstdlib>
#include <new>

#include <gtest/gtest.h>

#include <VEKSystem/VEKBaseUnknown.h>
#include <VEKSystem/VEKSysWeakRef.h>
#include <VEKSystem/VEKSystemTestKit.h>

#include "support/VEKSystemFakes.h"

namespace {

std::atomic<long> gAllocations{0};

void* Allocate(std::size_t iSize) {
  void* memory = std::malloc(iSize != 0 ? iSize : 1);
  if (memory == nullptr) throw std::bad_alloc();
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  return memory;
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
void operator delete(void* iMemory) noexcept { std::free(iMemory); }
void operator delete[](void* iMemory) noexcept { std::free(iMemory); }
void operator delete(void* iMemory, std::size_t) noexcept { std::free(iMemory); }
void operator delete[](void* iMemory, std::size_t) noexcept { std::free(iMemory); }
void operator delete(void* iMemory, const std::nothrow_t&) noexcept { std::free(iMemory); }
void operator delete[](void* iMemory, const std::nothrow_t&) noexcept { std::free(iMemory); }

namespace {

TEST(VEKSystemWeakRefMemory, WeakReferencesOfAnObjectWithItsBlockAllocateNothing) {
  const std::size_t live = VEKSystemTestKit::LiveObjectCount();
  std::atomic<int> destroyed{0};
  VEKFakeAlias* const object = new VEKFakeAlias("weak memory", &destroyed);
  VEKSysWeakRef* const first = object->GetComponentWeakRef();  // makes the block
  ASSERT_NE(first, nullptr);

  const long before = gAllocations.load();
  VEKSysWeakRef* held[16] = {};
  for (VEKSysWeakRef*& weak : held) {
    weak = object->GetComponentWeakRef();
    ASSERT_NE(weak, nullptr);
    VEKBaseUnknown* const resolved = weak->GetComponent();
    EXPECT_EQ(resolved, object);
    if (resolved != nullptr) resolved->Release();
  }
  EXPECT_EQ(VEKSystemTestKit::LiveObjectCount("VEKSysWeakRef"), 17u);
  for (VEKSysWeakRef* weak : held) weak->Release();
  EXPECT_EQ(gAllocations.load() - before, 0);

  // The references ended leave the first one working, and it outlives the
  // object.
  EXPECT_EQ(VEKSystemTestKit::LiveObjectCount("VEKSysWeakRef"), 1u);
  object->Release();
  EXPECT_EQ(destroyed.load(), 1);
  EXPECT_EQ(first->GetComponent(), nullptr);
  first->Release();
  EXPECT_EQ(VEKSystemTestKit::LiveObjectCount(), live);
  EXPECT_EQ(VEKSystemTestKit::LiveObjectCount("VEKSysWeakRef"), 0u);
}

}  // namespace
