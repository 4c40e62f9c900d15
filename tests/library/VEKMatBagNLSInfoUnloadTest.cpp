// The material bag NLS info across the library's load and unload. The
// program links the platform only and loads the library with dlopen in each
// case, so every case starts from a freshly loaded library: the first
// GetInfo, alone or from eight threads at once, the fatal error when no
// memory is given, and what unloading releases and takes out of the
// interface dictionary.
#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <VEKMatFramework/VEKOmbLifeCycleOwnerNLSAdapter.h>
#include <VEKMatInterfaces/VEKMatBagNLSInfo.h>
#include <VEKSystem/VEKDictionaryDeclarations.h>
#include <VEKSystem/VEKObject.h>
#include <VEKSystem/VEKSystemRegistration.h>
#include <VEKSystem/VEKSystemTestKit.h>

#include "support/VEKSystemFakes.h"

#ifndef VEK_MATINTFSERVICES_PATH
#error "VEK_MATINTFSERVICES_PATH must give the path of the built library"
#endif

namespace {

using GetInfoFunction = VEKIOmbLifeCycleOwnerNLSInfo& (*)();

bool IsLoaded() {
  void* handle = dlopen(VEK_MATINTFSERVICES_PATH, RTLD_NOW | RTLD_NOLOAD);
  if (handle == nullptr) return false;
  dlclose(handle);
  return true;
}

// Loads the library for one case; the case unloads it with Unload.
class VEKMatBagNLSInfoUnload : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(IsLoaded()) << "the test must not link the library";
    _liveAtStart = VEKSystemTestKit::LiveObjectCount();
    _library = dlopen(VEK_MATINTFSERVICES_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(_library, nullptr) << dlerror();
    _getInfo =
        reinterpret_cast<GetInfoFunction>(dlsym(_library, "_ZN16VEKMatBagNLSInfo7GetInfoEv"));
    ASSERT_NE(_getInfo, nullptr) << dlerror();
  }
  void TearDown() override {
    if (_library != nullptr) Unload();
  }
  void Unload() {
    ASSERT_EQ(dlclose(_library), 0) << dlerror();
    _library = nullptr;
    EXPECT_FALSE(IsLoaded()) << "something pins the library";
  }
  std::size_t LiveSinceStart() const { return VEKSystemTestKit::LiveObjectCount() - _liveAtStart; }

  void* _library = nullptr;
  GetInfoFunction _getInfo = nullptr;
  std::size_t _liveAtStart = 0;
};

TEST_F(VEKMatBagNLSInfoUnload, UnloadAfterGetInfoReleasesTheInstanceOnce) {
  EXPECT_EQ(LiveSinceStart(), 0u) << "nothing is made at load";
  VEKIOmbLifeCycleOwnerNLSInfo& info = _getInfo();
  EXPECT_EQ(&_getInfo(), &info);
  EXPECT_STREQ(info.IsA(), "VEKMatBagNLSInfo");
  EXPECT_EQ(LiveSinceStart(), 1u);
  EXPECT_EQ(VEKRefCountOf(&info), 1u);
  Unload();
  EXPECT_EQ(LiveSinceStart(), 0u);
}

TEST_F(VEKMatBagNLSInfoUnload, UnloadWithoutGetInfoReleasesNothing) {
  EXPECT_EQ(LiveSinceStart(), 0u);
  Unload();
  EXPECT_EQ(LiveSinceStart(), 0u);
}

TEST_F(VEKMatBagNLSInfoUnload, EightThreadsMakingTheFirstCallShareOneInstance) {
  constexpr int kThreads = 8;
  std::mutex mutex;
  std::condition_variable released;
  int waiting = kThreads;
  std::vector<VEKIOmbLifeCycleOwnerNLSInfo*> seen(kThreads, nullptr);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      {
        std::unique_lock<std::mutex> lock(mutex);
        if (--waiting == 0) {
          released.notify_all();
        } else {
          released.wait(lock, [&] { return waiting == 0; });
        }
      }
      seen[t] = &_getInfo();
    });
  }
  for (std::thread& thread : threads) thread.join();
  ASSERT_NE(seen[0], nullptr);
  for (int t = 1; t < kThreads; ++t) EXPECT_EQ(seen[t], seen[0]) << "thread " << t;
  EXPECT_EQ(LiveSinceStart(), 1u) << "exactly one instance";
  EXPECT_EQ(VEKRefCountOf(seen[0]), 1u);
  Unload();
  EXPECT_EQ(LiveSinceStart(), 0u);
}

struct FatalError {
  std::string assertion;
  std::string file;
  int line;
};

[[noreturn]] void ThrowFatalError(const char* iAssertion, const char* iFile, int iLine) {
  throw FatalError{iAssertion != nullptr ? iAssertion : "", iFile != nullptr ? iFile : "", iLine};
}

TEST_F(VEKMatBagNLSInfoUnload, NoMemoryForTheInstanceIsAFatalError) {
  {
    VEKSystemTestKit::ScopedFatalErrorHandler handler(&ThrowFatalError);
    VEKSystemTestKit::FailNthAllocation(1);
    try {
      _getInfo();
      ADD_FAILURE() << "GetInfo returned without an instance";
    } catch (const FatalError& error) {
      EXPECT_EQ(error.assertion, "AssertionFailed:m_data");
      EXPECT_EQ(error.file, "VEKMatInterfaces\\VEKMatIntfServices.m\\src\\VEKMatBagNLSInfo");
      EXPECT_EQ(error.line, 51);
    }
    VEKSystemTestKit::FailNthAllocation(0);
    EXPECT_EQ(LiveSinceStart(), 0u);
  }
  // The failed first call left nothing behind: the next one makes the
  // instance.
  VEKIOmbLifeCycleOwnerNLSInfo& info = _getInfo();
  EXPECT_STREQ(info.IsA(), "VEKMatBagNLSInfo");
  EXPECT_EQ(LiveSinceStart(), 1u);
  Unload();
  EXPECT_EQ(LiveSinceStart(), 0u);
}

// The dictionary's declarations of an implementation by "VEKMatBagNLSInfo".
std::size_t DeclarationsOfTheBag() {
  std::size_t count = 0;
  for (const VEKDictionaryDeclaration& entry : VEKListDictionaryDeclarations()) {
    if (entry.lateType != "VEKMatBagNLSInfo") continue;
    EXPECT_EQ(entry.interface, VEKIOmbLifeCycleOwnerNLSInfo::MetaObject());
    EXPECT_STREQ(entry.implementation->ClassName(), "VEKMatBagNLSInfo");
    ++count;
  }
  return count;
}

// An implementation entered for the class's late type before the library
// loads stands beneath the library's own entry: it answers only while the
// library's entry is gone.
TEST_F(VEKMatBagNLSInfoUnload, DictionaryEntryLeavesWithTheLibrary) {
  Unload();
  std::atomic<int> made{0};
  VEKSystemRegistration::ScopedImplementation beneath(
      "VEKMatBagNLSInfo", IID_VEKIOmbLifeCycleOwnerNLSInfo, [&made]() -> VEKBaseUnknown* {
        ++made;
        return new VEKOmbLifeCycleOwnerNLSAdapter;
      });
  SetUp();
  const VEKBaseUnknown_var object =
      VEKBaseUnknown_var(new VEKObject("VEKMatBagNLSInfo", nullptr), VEKAdoptRef);
  void* found = &made;
  // The library's entry is in force and its creation function makes nothing.
  EXPECT_EQ(object->QueryInterface(IID_VEKIOmbLifeCycleOwnerNLSInfo, &found), E_NOINTERFACE);
  EXPECT_EQ(found, nullptr);
  EXPECT_EQ(made.load(), 0);
  EXPECT_EQ(DeclarationsOfTheBag(), 1u);
  Unload();
  EXPECT_EQ(DeclarationsOfTheBag(), 0u);
  // Nothing of the unloaded library is reached: the entry beneath answers.
  ASSERT_EQ(object->QueryInterface(IID_VEKIOmbLifeCycleOwnerNLSInfo, &found), S_OK);
  EXPECT_EQ(made.load(), 1);
  static_cast<VEKBaseUnknown*>(found)->Release();
}

// An exit-time handler registered before the library was loaded runs after
// the library's unload step has released the instance: GetInfo then gives
// a fresh one (kept for the rest of the process), not the out-of-memory
// fatal error.
GetInfoFunction gGetInfoAtExit = nullptr;

void GetInfoAtExit() {
  VEKIOmbLifeCycleOwnerNLSInfo& info = gGetInfoAtExit();
  const bool fresh = std::string(info.IsA()) == "VEKMatBagNLSInfo" && &gGetInfoAtExit() == &info;
  _exit(fresh ? 3 : 4);
}

void ExitWithGetInfoAtExit(bool iAskedBefore) {
  std::atexit(&GetInfoAtExit);
  void* library = dlopen(VEK_MATINTFSERVICES_PATH, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) _exit(5);
  gGetInfoAtExit =
      reinterpret_cast<GetInfoFunction>(dlsym(library, "_ZN16VEKMatBagNLSInfo7GetInfoEv"));
  if (gGetInfoAtExit == nullptr) _exit(6);
  if (iAskedBefore) gGetInfoAtExit();
  std::exit(0);
}

TEST(VEKMatBagNLSInfoAtExit, GetInfoAfterTheUnloadStepGivesAFreshInstance) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (bool askedBefore : {true, false}) {
    SCOPED_TRACE(askedBefore ? "asked before exit" : "first asked at exit");
    EXPECT_EXIT(ExitWithGetInfoAtExit(askedBefore), testing::ExitedWithCode(3), "");
  }
}

}  // namespace
