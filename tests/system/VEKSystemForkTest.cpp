// fork() while other threads are inside the platform: the child, which has
// only the forking thread, must not wait for what the lost threads had
// entered (a registered call in flight, a table's read). The program links
// the platform alone: the test kit's own bookkeeping takes locks of its own
// on every object made, which a fork amid threads leaves held in the child.
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <VEKSystem/VEKBaseUnknown.h>
#include <VEKSystem/VEKClassModule.h>
#include <VEKSystem/VEKIAlias.h>
#include <VEKSystem/VEKInstantiateComponent.h>
#include <VEKSystem/VEKMetaClass.h>
#include <VEKSystem/VEKMsgCatalog.h>
#include <VEKSystem/VEKObject.h>
#include <VEKSystem/VEKPlugin.h>
#include <VEKSystem/VEKSystemRegistration.h>

// The component the factories make. Outside the anonymous namespace: its
// class operations are not all used.
class VEKForkTestAlias : public VEKIAlias {
  VEK_DECLARE_CLASS_OPERATIONS(VEKForkTestAlias)
 public:
  VEKUnicodeString GetAliasText() const override { return VEKUnicodeString(); }
};

VEK_IMPLEMENT_CLASS(VEKForkTestAlias, VEKIAlias, VEKClassKindImplementation, VEK_NULL_LATE_TYPE,
                    "VEKSystemForkTest")

namespace {

namespace reg = VEKSystemRegistration;

// How a forked child ends: through exit(), which runs the exit-time
// destructors (removals among them), or _exit().
enum class ChildExit { kExit, kImmediate };

// Forks; the child runs iChild and exits with what it returns. The parent
// waits up to ten seconds for it: the child's exit code, or -1 when it hung
// (it is then killed) or died of a signal.
template <class Child>
int RunInForkedChild(Child iChild, ChildExit iExit = ChildExit::kExit) {
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    const int code = iChild();
    if (iExit == ChildExit::kImmediate) _exit(code);
    std::exit(code);
  }
  if (child < 0) return -1;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  int status = 0;
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}


VEKBaseUnknown* MakeAlias() { return new VEKForkTestAlias; }

// Every test ends with as many live objects as it began with.
class VEKSystemFork : public testing::Test {
 protected:
  void TearDown() override { EXPECT_EQ(_liveBefore, VEKLiveObjectCount()); }

 private:
  const std::size_t _liveBefore = VEKLiveObjectCount();
};

// The text of Key in the catalog the test registers, through the catalog
// read every message takes.
std::string CatalogText() {
  const VEKUnicodeString text = VEKMsgCatalog::BuildMessage(
      VEKString("VEKTestForkCatalog"), VEKString("Key"), nullptr, 0, VEKUnicodeString(), nullptr);
  return text.ConvertToChar();
}

// Another thread is inside a factory at the fork: the child removes that
// registration, makes another component and exits.
TEST_F(VEKSystemFork, ChildRemovesARegistrationWhoseCallWasInFlightInAnotherThread) {
  std::promise<void> entered;
  std::mutex mutex;
  std::condition_variable released;
  bool release = false;
  const reg::Token blocking =
      reg::RegisterComponentFactory("VEKTestForkBlockingComponent", [&]() -> VEKBaseUnknown* {
        entered.set_value();
        std::unique_lock<std::mutex> lock(mutex);
        released.wait(lock, [&] { return release; });
        return MakeAlias();
      });
  const reg::ScopedComponentFactory other("VEKTestForkOtherComponent", &MakeAlias);
  std::thread inside([] {
    void* made = nullptr;
    ASSERT_EQ(S_OK, VEKInstantiateComponent("VEKTestForkBlockingComponent", IID_VEKIAlias, &made));
    static_cast<VEKBaseUnknown*>(made)->Release();
  });
  entered.get_future().wait();

  const int code = RunInForkedChild([&] {
    reg::UnregisterComponentFactory(blocking);
    void* made = nullptr;
    if (VEKInstantiateComponent("VEKTestForkOtherComponent", IID_VEKIAlias, &made) != S_OK)
      return 2;
    static_cast<VEKBaseUnknown*>(made)->Release();
    return 0;
  });
  EXPECT_EQ(0, code) << "the child hung or failed (-1: hung or killed)";

  {
    const std::lock_guard<std::mutex> lock(mutex);
    release = true;
  }
  released.notify_all();
  inside.join();
  reg::UnregisterComponentFactory(blocking);
}

// Threads keep reading the component table and a catalog while the test
// forks again and again; each child registers (a writer of the table that
// waits for its readers), reads, removes and leaves with _exit(): exit() is
// the test above's, and here a leak checker's stop of the threads at exit
// would wait for the threads the child does not have.
TEST_F(VEKSystemFork, ChildrenForkedAmidReadersNeverWaitForThem) {
#if defined(__SANITIZE_ADDRESS__)
  // This AddressSanitizer's allocator keeps no fork handler: a child forked
  // while a reader thread allocates may find its lock held for ever, before
  // any code of ours runs.
  GTEST_SKIP() << "AddressSanitizer's allocator is not fork-safe amid allocating threads";
#endif
  const reg::ScopedComponentFactory component("VEKTestForkReadComponent", &MakeAlias);
  const reg::ScopedCatalogText text("VEKTestForkCatalog", "Key", "Text");
  // Lazily built state (meta-classes, the catalog's first read) is built
  // before the readers start: a one-time initialisation that a reader is in
  // at the fork stays in progress in the child for ever.
  {
    void* made = nullptr;
    ASSERT_EQ(S_OK, VEKInstantiateComponent("VEKTestForkReadComponent", IID_VEKIAlias, &made));
    static_cast<VEKBaseUnknown*>(made)->Release();
    ASSERT_EQ("Text", CatalogText());
  }
  std::atomic<bool> stop{false};
  std::vector<std::thread> readers;
  for (int i = 0; i < 4; ++i)
    readers.emplace_back([&] {
      while (!stop.load(std::memory_order_relaxed)) {
        void* made = nullptr;
        if (VEKInstantiateComponent("VEKTestForkReadComponent", IID_VEKIAlias, &made) == S_OK)
          static_cast<VEKBaseUnknown*>(made)->Release();
        CatalogText();
      }
    });
  int hung = 0;
  for (int round = 0; round < 40; ++round) {
    const int code = RunInForkedChild([] {
      const reg::Token token = reg::RegisterComponentFactory("VEKTestForkChildComponent", &MakeAlias);
      void* made = nullptr;
      if (VEKInstantiateComponent("VEKTestForkReadComponent", IID_VEKIAlias, &made) != S_OK)
        return 2;
      static_cast<VEKBaseUnknown*>(made)->Release();
      if (CatalogText() != "Text") return 3;
      reg::UnregisterComponentFactory(token);
      return 0;
    }, ChildExit::kImmediate);
    if (code != 0) ++hung;
    EXPECT_NE(2, code);
    EXPECT_NE(3, code);
  }
  stop = true;
  for (std::thread& reader : readers) reader.join();
  EXPECT_EQ(0, hung) << "children that hung or failed, of 40";
}

// Another thread loads and unloads a plugin at the fork: what the child's
// exit runs of the platform (a class destructor function announcing its
// module's finalisation, which looks the module up in the platform's module
// table) and its queries by interface name never wait for the lost thread's
// locks. The child runs that part itself and leaves with _exit: exit()
// proper may also wait for the C library's own lock of exit handlers, which
// a thread inside dlopen or dlclose can hold at the fork and which the C
// library does not reset in the child.
TEST_F(VEKSystemFork, AChildForkedAmidPluginLoadsAndUnloadsExitsAndQueries) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizers' runtimes are not fork-safe amid loading threads";
#endif
  // Read once first, so that the child's read registers no exit handler of
  // its own (glibc's lock for them may be held by a thread lost in dlopen).
  (void)CatalogText();
  // The child's query meets the classes' function-local statics built here
  // first: libc++abi guards every such initialisation with one process-wide
  // lock, which a thread lost amid a plugin's static initialisation can hold.
  VEKBaseUnknown* warm = new VEKObject("VEKNull", nullptr);
  void* warmFound = nullptr;
  if (SUCCEEDED(warm->QueryInterface("VEKIAlias", &warmFound)))
    static_cast<IUnknown*>(warmFound)->Release();
  warm->Release();
  std::atomic<bool> stop{false};
  std::thread loader([&] {
    while (!stop.load(std::memory_order_relaxed))
      VEKUnloadPlugin(VEKLoadPlugin(VEK_TEST_PLUGIN_PATH));
  });
  int failed = 0;
  for (int round = 0; round < 300; ++round) {
    const int code = RunInForkedChild(
        [] {
          VEKClassModuleFinalising(reinterpret_cast<const void*>(&MakeAlias));
          // Each load and unload changes the plugins' catalog folders, so
          // this read builds the search path again from them.
          (void)CatalogText();
          VEKBaseUnknown* object = new VEKObject("VEKNull", nullptr);
          void* found = nullptr;
          if (SUCCEEDED(object->QueryInterface("VEKIAlias", &found)))
            static_cast<IUnknown*>(found)->Release();
          object->Release();
          return 0;
        },
        ChildExit::kImmediate);
    if (code != 0) ++failed;
  }
  stop = true;
  loader.join();
  VEKCloseUnusedPlugins();
  EXPECT_EQ(0, failed) << "children that hung or failed, of 300";
}

}  // namespace
