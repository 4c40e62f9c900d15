// Running out of memory while a name is registered must leave the manager's
// lists in step. This program replaces the global allocator so that the N-th
// allocation after arming throws, and tries every N up to a full success.
#include <cstdlib>
#include <new>
#include <string>

#include <gtest/gtest.h>

#include <VEKMatInterfaces/VEKMatEnvVariableMgr.h>

namespace {

int gAllocationsUntilFailure = 0;  // 0: never fail

void* Allocate(std::size_t iSize) {
  if (gAllocationsUntilFailure > 0 && --gAllocationsUntilFailure == 0) throw std::bad_alloc();
  if (void* memory = std::malloc(iSize != 0 ? iSize : 1)) return memory;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t iSize) { return Allocate(iSize); }
void* operator new[](std::size_t iSize) { return Allocate(iSize); }
void operator delete(void* iPointer) noexcept { std::free(iPointer); }
void operator delete[](void* iPointer) noexcept { std::free(iPointer); }
void operator delete(void* iPointer, std::size_t) noexcept { std::free(iPointer); }
void operator delete[](void* iPointer, std::size_t) noexcept { std::free(iPointer); }

TEST(VEKMatEnvVariableMgrOutOfMemory, FailedRegistrationLeavesListsInStep) {
  setenv("VEK_OOM_PROBE", "a value long enough to need its own allocation", 1);
  const VEKUnicodeString name("VEK_OOM_PROBE");
  bool registered = false;
  int failures = 0;
  for (int nth = 1; !registered && nth < 64; ++nth) {
    SCOPED_TRACE("allocation " + std::to_string(nth) + " fails");
    gAllocationsUntilFailure = nth;
    try {
      VEKMatEnvVariableMgr::Get(name);
      registered = true;
    } catch (const std::bad_alloc&) {
      ++failures;
    }
    gAllocationsUntilFailure = 0;

    // Every listed name must still own its own session value.
    const VEKListValVEKUnicodeString names = VEKMatEnvVariableMgr::GetListOfEnvVar();
    for (int i = 1; i <= names.Size(); ++i) {
      EXPECT_EQ(names.Locate(names[i], i + 1), 0) << names[i].ConvertToChar() << " is listed twice";
      EXPECT_EQ(VEKMatEnvVariableMgr::Set(names[i], names[i]), S_OK) << names[i].ConvertToChar();
      EXPECT_EQ(VEKMatEnvVariableMgr::Get(names[i]), names[i]) << names[i].ConvertToChar();
    }
  }
  EXPECT_TRUE(registered);
  // A failed registration left nothing behind that would stand for the name:
  // it is listed once, at the end, with its environment value.
  const VEKListValVEKUnicodeString names = VEKMatEnvVariableMgr::GetListOfEnvVar();
  EXPECT_EQ(names.Locate(name), names.Size());
  EXPECT_EQ(VEKMatEnvVariableMgr::Set(name, VEKMatEnvEraseVariable), S_OK);
  EXPECT_EQ(VEKMatEnvVariableMgr::Get(name),
            VEKUnicodeString("a value long enough to need its own allocation"));
  EXPECT_GT(failures, 0) << "no allocation failed: the probe tested nothing";
}
