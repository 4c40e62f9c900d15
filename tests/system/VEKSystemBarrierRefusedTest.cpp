// A host that enters a sandbox once its threads run: membarrier, which the
// platform's writers use to see the counts of readers that take no fence, is
// refused from then on. Readers that counted themselves in before must still
// keep writers out, and writers must neither stall nor let a reader in.
// The same holds for the users of a plugin, which such threads count with
// plain stores too. Stands alone: the sandbox cannot be left, and it covers
// every thread.
#include <dlfcn.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/membarrier.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <shared_mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <VEKSystem/VEKBaseUnknown.h>
#include <VEKSystem/VEKIAlias.h>
#include <VEKSystem/VEKInstantiateComponent.h>
#include <VEKSystem/VEKMetaClass.h>
#include <VEKSystem/VEKPlugin.h>
#include <VEKSystem/VEKSystemRegistration.h>
#include <VEKSystem/internal/VEKReadMostlyLock.h>
#include <VEKSystem/internal/VEKThreadStripe.h>

#include "support/VEKSystemFakes.h"

// The component the test's factories make.
class VEKBarrierTestAlias : public VEKIAlias {
  VEK_DECLARE_CLASS_OPERATIONS(VEKBarrierTestAlias)
 public:
  VEKUnicodeString GetAliasText() const override { return VEKUnicodeString(); }
};

VEK_IMPLEMENT_CLASS(VEKBarrierTestAlias, VEKIAlias, VEKClassKindImplementation, VEK_NULL_LATE_TYPE,
                    "VEKSystemBarrierRefusedTest")

namespace {

namespace reg = VEKSystemRegistration;
using Clock = std::chrono::steady_clock;

#if defined(__x86_64__)
constexpr unsigned kAuditArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr unsigned kAuditArch = AUDIT_ARCH_AARCH64;
#elif defined(__i386__)
constexpr unsigned kAuditArch = AUDIT_ARCH_I386;
#else
#error "the sandbox's filter needs this architecture's audit value"
#endif

// Makes membarrier fail with EPERM on every thread of the process, as a
// sandbox entered after start-up does. False when the system refuses the
// filter itself.
bool RefuseMembarrier() {
  sock_filter program[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kAuditArch, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_membarrier, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EPERM & SECCOMP_RET_DATA)),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  sock_fprog filter{static_cast<unsigned short>(sizeof program / sizeof program[0]), program};
  if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return false;
  return syscall(__NR_seccomp, SECCOMP_SET_MODE_FILTER, SECCOMP_FILTER_FLAG_TSYNC, &filter) == 0;
}

long Membarrier(int iCommand) { return syscall(__NR_membarrier, iCommand, 0, 0); }

// Whether this system installs the filter at all (qemu-user, for one,
// answers ENOSYS): tried in a child, so that this process stays unfiltered.
bool SandboxCanBeEntered() {
  const pid_t child = fork();
  if (child == 0) _exit(RefuseMembarrier() ? 0 : 1);
  int status = 0;
  return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

// Fails the process when a writer makes no progress for this long: a stall,
// not a slow machine.
constexpr auto kStallBound = std::chrono::seconds(5);
constexpr auto kRunTime = std::chrono::seconds(3);

class Watchdog {
 public:
  Watchdog() : _thread([this] { Watch(); }) {}
  ~Watchdog() {
    _done = true;
    _thread.join();
  }
  // Called by each writer as it finishes a write.
  void Progress() { _last.store(Clock::now().time_since_epoch().count()); }

 private:
  void Watch() {
    while (!_done) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      const Clock::time_point last{Clock::duration(_last.load())};
      if (Clock::now() - last > kStallBound) {
        std::fprintf(stderr, "a writer made no progress for %lld s\n",
                     static_cast<long long>(kStallBound.count()));
        std::_Exit(3);
      }
    }
  }

  std::atomic<Clock::rep> _last{Clock::now().time_since_epoch().count()};
  std::atomic<bool> _done{false};
  std::thread _thread;
};

// Readers of a read-mostly lock and makers of a component run on threads
// that counted on stripes of their own before the sandbox; then a writer of
// the lock and a thread that registers and removes the component run beside
// them. No reader may see the writer's half-written pair, no factory may run
// once its removal returned, and no writer may stall.
TEST(VEKSystemBarrierRefused, ReadersStartedBeforeTheSandboxStillKeepWritersOut) {
  if (Membarrier(MEMBARRIER_CMD_QUERY) <= 0) GTEST_SKIP() << "the system has no membarrier";
  if (!SandboxCanBeEntered())
    GTEST_SKIP() << "the system refuses a seccomp filter, so membarrier cannot be refused here";
  const std::size_t liveBefore = VEKLiveObjectCount();

  // Pairs, each under its own lock, equal whenever their lock is free.
  struct Guarded {
    VEKReadMostlyLock lock;
    std::atomic<long> first{0}, second{0};
  };
  constexpr int kLocks = 4;
  Guarded guarded[kLocks];
  for (Guarded& each : guarded) {
    const std::unique_lock<VEKReadMostlyLock> write(each.lock);
  }

  constexpr const char* kName = "VEKTestBarrierRefusedComponent";
  std::atomic<long> generation{0};  // of the factory registered last
  std::atomic<long> retired{0};     // generations whose removal has returned
  std::atomic<long> lateCalls{0}, tornReads{0}, reads{0}, made{0};
  std::atomic<bool> stop{false};

  auto registerFactory = [&](long iGeneration) {
    return reg::RegisterComponentFactory(kName, [&, iGeneration]() -> VEKBaseUnknown* {
      if (retired.load(std::memory_order_acquire) >= iGeneration) ++lateCalls;
      return new VEKBarrierTestAlias;
    });
  };
  reg::Token token = registerFactory(generation = 1);

  constexpr int kReaders = 8;
  std::size_t slotBefore[kReaders] = {};  // each reader's (VEKThreadStripe.h)
  std::vector<std::thread> threads;
  for (int i = 0; i < kReaders; ++i)
    threads.emplace_back([&, i] {
      slotBefore[i] = VEKThreadSlot();
      long torn = 0, done = 0;
      while (!stop.load(std::memory_order_relaxed)) {
        Guarded& each = guarded[(done + i) % kLocks];
        const std::shared_lock<VEKReadMostlyLock> read(each.lock);
        const long seen = each.first.load(std::memory_order_relaxed);
        if (each.second.load(std::memory_order_relaxed) != seen) ++torn;
        ++done;
      }
      tornReads += torn;
      reads += done;
    });
  for (int i = 0; i < 3; ++i)
    threads.emplace_back([&] {
      while (!stop.load(std::memory_order_relaxed)) {
        void* object = nullptr;
        if (VEKInstantiateComponent(kName, IID_VEKIAlias, &object) == S_OK) {
          static_cast<VEKBaseUnknown*>(object)->Release();
          ++made;
        }
      }
    });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // all have their stripes

  ASSERT_TRUE(RefuseMembarrier()) << "the system refused the sandbox: errno " << errno;
  ASSERT_EQ(-1, Membarrier(MEMBARRIER_CMD_PRIVATE_EXPEDITED));
  ASSERT_EQ(EPERM, errno);

  Watchdog watchdog;
  std::vector<std::thread> writers;
  for (Guarded& each : guarded)
    writers.emplace_back([&] {
      for (long round = 1; !stop.load(std::memory_order_relaxed); ++round) {
        {
          const std::unique_lock<VEKReadMostlyLock> write(each.lock);
          each.first.store(round, std::memory_order_relaxed);
          for (int spin = 0; spin < 50; ++spin) std::atomic_signal_fence(std::memory_order_seq_cst);
          each.second.store(round, std::memory_order_relaxed);
        }
        watchdog.Progress();
      }
    });
  std::thread registrar([&] {
    while (!stop.load(std::memory_order_relaxed)) {
      reg::UnregisterComponentFactory(token);
      retired.store(generation.load(), std::memory_order_release);
      token = registerFactory(++generation);
      watchdog.Progress();
    }
  });

  std::this_thread::sleep_for(kRunTime);
  stop = true;
  for (std::thread& writer : writers) writer.join();
  registrar.join();
  for (std::thread& thread : threads) thread.join();
  reg::UnregisterComponentFactory(token);

  std::printf("%ld reads, %ld components made, %ld registrations\n", reads.load(), made.load(),
              generation.load());
  for (int i = 0; i < kReaders; ++i)
    EXPECT_EQ(0u, slotBefore[i] & kVEKSharedStripe) << "reader " << i << " had a stripe of its own";
  // Once a barrier was refused, a thread that starts counting shares its
  // stripe and counts atomically: no writer could make it fence otherwise
  // but by signals too.
  std::size_t lateSlot = 0;
  std::thread([&] { lateSlot = VEKThreadSlot(); }).join();
  EXPECT_NE(0u, lateSlot & kVEKSharedStripe) << "a thread started after the refusal";
  EXPECT_EQ(0, tornReads.load()) << "reads inside a write, of " << reads.load();
  EXPECT_EQ(0, lateCalls.load()) << "factory calls after their removal, of " << made.load();
  EXPECT_GT(reads.load(), 0);
  EXPECT_GT(made.load(), 0);
  EXPECT_GT(generation.load(), 2);
  EXPECT_EQ(liveBefore, VEKLiveObjectCount());
}

bool PluginIsLoaded() {
  void* handle = dlopen(VEK_TEST_PLUGIN_PATH, RTLD_LAZY | RTLD_NOLOAD);
  if (handle == nullptr) return false;
  dlclose(handle);
  return true;
}

// Threads that counted the objects of a plugin on stripes of their own
// before the sandbox, and threads started after it (on shared stripes),
// make and release its components while the host unloads it, each keeping
// one object across the unloading. The plugin stays mapped while any of
// them lives (a count lost to the unloading would unmap it under their
// code) and leaves with the last (a count it missed would keep it for good).
TEST(VEKSystemBarrierRefused, PluginObjectsCountedOnPlainStripesKeepItUntilTheLast) {
  if (Membarrier(MEMBARRIER_CMD_QUERY) <= 0) GTEST_SKIP() << "the system has no membarrier";
  if (!SandboxCanBeEntered())
    GTEST_SKIP() << "the system refuses a seccomp filter, so membarrier cannot be refused here";
  const std::size_t liveBefore = VEKLiveObjectCount();
  ASSERT_FALSE(PluginIsLoaded());
  VEKPlugin* plugin = VEKLoadPlugin(VEK_TEST_PLUGIN_PATH);
  ASSERT_NE(plugin, nullptr) << VEKPluginLoadError();

  std::atomic<bool> stop{false}, unloaded{false};
  std::atomic<long> made{0}, madeAfterUnload{0}, wrongAnswers{0};
  std::atomic<int> holding{0};
  auto user = [&] {
    std::vector<VEKBaseUnknown*> held;
    while (!stop.load(std::memory_order_relaxed)) {
      const bool afterUnload = unloaded.load();
      void* found = nullptr;
      if (VEKInstantiateComponent("VEKTestPlugin_Component", IID_VEKIAlias, &found) == S_OK) {
        if (held.empty()) ++holding;
        held.push_back(static_cast<VEKBaseUnknown*>(found));
        ++made;
        if (afterUnload) ++madeAfterUnload;
      }
      // The first is kept across the unloading; the others die in turn,
      // each running the plugin's code first.
      while (held.size() > 4) {
        if (VEKAliasOf(held.back()) != "from the plugin") ++wrongAnswers;
        held.back()->Release();
        held.pop_back();
      }
    }
    for (VEKBaseUnknown* object : held) {
      if (VEKAliasOf(object) != "from the plugin") ++wrongAnswers;
      object->Release();
    }
  };

  constexpr int kEarly = 6, kLate = 2;
  std::vector<std::thread> threads;
  for (int i = 0; i < kEarly; ++i) threads.emplace_back(user);
  while (holding.load() < kEarly) std::this_thread::yield();

  ASSERT_TRUE(RefuseMembarrier()) << "the system refused the sandbox: errno " << errno;
  // A removal's writer meets the refusal first: threads that start now
  // share their stripes in the platform (the test's own VEKThreadSlot is
  // another library's).
  reg::UnregisterComponentFactory(reg::RegisterComponentFactory(
      "VEKTestBarrierRefusedProbe", []() -> VEKBaseUnknown* { return new VEKBarrierTestAlias; }));
  for (int i = kEarly; i < kEarly + kLate; ++i) threads.emplace_back(user);
  while (holding.load() < kEarly + kLate) std::this_thread::yield();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));

  {
    const Watchdog watchdog;
    VEKUnloadPlugin(plugin);
  }
  unloaded = true;
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_TRUE(PluginIsLoaded()) << "unmapped under the objects of " << kEarly + kLate << " threads";
  stop = true;
  for (std::thread& thread : threads) thread.join();
  VEKCloseUnusedPlugins();

  EXPECT_GT(made.load(), 0);
  EXPECT_EQ(0, madeAfterUnload.load());
  EXPECT_EQ(0, wrongAnswers.load());
  EXPECT_FALSE(PluginIsLoaded()) << "a user of the plugin was never given back";
  EXPECT_EQ(liveBefore, VEKLiveObjectCount());
}

}  // namespace
