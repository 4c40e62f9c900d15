// The reader-writer pieces the platform's tables stand on, driven directly:
// VEKReadMostlyLock, the reader stripes under it and the striped count.
// Readers and writers on 8 threads, each a fixed number of rounds, so that a
// run takes a bounded time; the data they share is plain memory, so that
// ThreadSanitizer sees any access the pieces fail to order. Each case runs
// once on stripes of the threads' own and once with every stripe of its own
// taken by parked threads, so that the threads share stripes (atomic
// updates): there on 16 threads, two to each of the 8 shared stripes, which
// are handed out in turn.
// Where the system offers no process-wide barrier every thread shares a
// stripe, and the first run does too.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <VEKSystem/internal/VEKReadMostlyLock.h>
#include <VEKSystem/internal/VEKThreadStripe.h>

namespace {

constexpr int kThreads = 8;
// Two threads to each shared stripe.
constexpr int kSharingThreads = 16;

// Spins until iGo is set, so that the threads start their work together.
void AwaitStart(const std::atomic<bool>& iGo) {
  while (!iGo.load(std::memory_order_acquire)) std::this_thread::yield();
}

// Threads that hold a stripe of their own each until the object goes, so
// that threads started meanwhile share stripes.
class StripeHolders {
 public:
  StripeHolders() {
    std::atomic<std::size_t> held{0};
    for (std::size_t i = 0; i < kVEKStripes; ++i) {
      _threads.emplace_back([this, &held] {
        VEKThreadSlot();
        held.fetch_add(1);
        std::unique_lock<std::mutex> lock(_mutex);
        _released.wait(lock, [this] { return _release; });
      });
    }
    while (held.load() != kVEKStripes) std::this_thread::yield();
  }
  ~StripeHolders() {
    {
      std::lock_guard<std::mutex> lock(_mutex);
      _release = true;
    }
    _released.notify_all();
    for (std::thread& thread : _threads) thread.join();
  }

 private:
  std::mutex _mutex;
  std::condition_variable _released;
  bool _release = false;
  std::vector<std::thread> _threads;
};

// Runs iWork(t) on iThreads threads started together; true when each of
// them found its stripe shared as iShared asks.
template <class Work>
bool RunTogether(int iThreads, bool iShared, Work iWork) {
  std::atomic<bool> go{false};
  std::atomic<int> onWrongStripe{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < iThreads; ++t) {
    threads.emplace_back([&, t] {
      const bool shared = (VEKThreadSlot() & kVEKSharedStripe) != 0;
      if (shared != iShared) onWrongStripe.fetch_add(1);
      AwaitStart(go);
      iWork(t);
    });
  }
  go.store(true, std::memory_order_release);
  for (std::thread& thread : threads) thread.join();
  return onWrongStripe.load() == 0;
}

// True when a thread started now shares its stripe.
bool NewThreadsShareStripes() {
  bool shared = false;
  std::thread([&] { shared = (VEKThreadSlot() & kVEKSharedStripe) != 0; }).join();
  return shared;
}

class VEKReadMostlyStress : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    if (GetParam()) _holders.reset(new StripeHolders);
    _shared = NewThreadsShareStripes();
    if (GetParam()) {
      ASSERT_TRUE(_shared);
    }
  }
  void TearDown() override { _holders.reset(); }
  // Whether the threads of this run share stripes.
  bool Shared() const { return _shared; }
  // How many threads the run starts.
  int Threads() const { return GetParam() ? kSharingThreads : kThreads; }

 private:
  std::unique_ptr<StripeHolders> _holders;
  bool _shared = false;
};

// Two writers change a pair of plain words together while the other threads,
// half of them through the slot form, read and check that they never see a
// writer inside nor the pair half written.
TEST_P(VEKReadMostlyStress, ReadersNeverSeeAWriterNorAHalfWrittenTable) {
  constexpr int kWriters = 2;
  constexpr int kReads = 20000;
  constexpr int kWrites = 400;
  VEKReadMostlyLock lock;
  long first = 0;
  long second = 0;
  std::atomic<int> readersInside{0};
  std::atomic<int> writersInside{0};
  std::atomic<int> faults{0};
  std::atomic<long> readsDone{0};
  const bool onStripes = RunTogether(Threads(), Shared(), [&](int iThread) {
    if (iThread < kWriters) {
      for (int i = 1; i <= kWrites; ++i) {
        std::unique_lock<VEKReadMostlyLock> exclusive(lock);
        if (writersInside.fetch_add(1) != 0 || readersInside.load() != 0) faults.fetch_add(1);
        first = iThread * 100000L + i;
        std::this_thread::yield();
        second = first;
        writersInside.fetch_sub(1);
      }
      return;
    }
    const bool bySlot = iThread % 2 == 0;
    const std::size_t slot = VEKThisThreadSlot();
    for (int i = 0; i < kReads; ++i) {
      if (bySlot)
        lock.LockSharedAt(slot);
      else
        lock.lock_shared();
      readersInside.fetch_add(1);
      if (writersInside.load() != 0 || first != second) faults.fetch_add(1);
      readersInside.fetch_sub(1);
      if (bySlot)
        lock.UnlockSharedAt(slot);
      else
        lock.unlock_shared();
    }
    readsDone.fetch_add(kReads);
  });
  EXPECT_TRUE(onStripes);
  EXPECT_EQ(faults.load(), 0);
  EXPECT_EQ(readsDone.load(), long{kReads} * (Threads() - kWriters));
  std::shared_lock<VEKReadMostlyLock> last(lock);
  EXPECT_EQ(first, second);
  EXPECT_NE(first, 0);
}

// The stripes themselves: a writer that closed the set and waited finds no
// thread inside and none gets in until it opens again; a thread that got in
// sees its own entry, and none once it left.
TEST_P(VEKReadMostlyStress, AClosedSetWaitsForEveryReaderAndAdmitsNone) {
  constexpr int kRounds = 300;
  constexpr int kTries = 20000;
  std::mutex writer;
  VEKReaderStripes stripes(&writer);
  std::atomic<bool> closed{false};
  std::atomic<int> inside{0};
  std::atomic<int> faults{0};
  long guarded = 0;
  const bool onStripes = RunTogether(Threads(), Shared(), [&](int iThread) {
    if (iThread == 0) {
      for (int round = 0; round < kRounds; ++round) {
        std::lock_guard<std::mutex> hold(writer);
        closed.store(true, std::memory_order_seq_cst);
        stripes.WaitUntilEmpty();
        if (inside.load() != 0) faults.fetch_add(1);
        ++guarded;
        std::this_thread::yield();
        if (inside.load() != 0) faults.fetch_add(1);
        closed.store(false, std::memory_order_release);
      }
      return;
    }
    for (int i = 0; i < kTries; ++i) {
      if (!stripes.TryEnter(closed)) continue;
      inside.fetch_add(1);
      const long seen = guarded;
      // Only a thread of its own stripe can tell its entry from another's.
      if (!Shared() && !stripes.EnteredByThisThread()) faults.fetch_add(1);
      if (guarded != seen) faults.fetch_add(1);
      inside.fetch_sub(1);
      stripes.Leave();
      if (!Shared() && stripes.EnteredByThisThread()) faults.fetch_add(1);
    }
  });
  EXPECT_TRUE(onStripes);
  EXPECT_EQ(faults.load(), 0);
  EXPECT_EQ(guarded, kRounds);
}

// Counts up on one thread and down on another (a stripe goes below zero)
// while others read the sum: once all have joined, the sum is exact.
TEST_P(VEKReadMostlyStress, AStripedCountSumsExactlyAcrossThreads) {
  constexpr int kAdds = 50000;
  VEKStripedCount count;
  std::atomic<long> sumsRead{0};
  const bool onStripes = RunTogether(Threads(), Shared(), [&](int iThread) {
    switch (iThread % 4) {
      case 0:
        for (int i = 0; i < kAdds; ++i) count.Add(3);
        break;
      case 1:
        for (int i = 0; i < kAdds; ++i) count.Add(-1);
        break;
      case 2:
        for (int i = 0; i < kAdds; ++i) count.Add(i % 2 == 0 ? 5 : -5);
        break;
      default:
        for (int i = 0; i < kAdds / 100; ++i) {
          count.Sum();
          sumsRead.fetch_add(1);
        }
    }
  });
  EXPECT_TRUE(onStripes);
  EXPECT_EQ(sumsRead.load(), long{kAdds / 100} * (Threads() / 4));
  EXPECT_EQ(count.Sum(), long{kAdds} * 2 * (Threads() / 4));
}

INSTANTIATE_TEST_SUITE_P(Stripes, VEKReadMostlyStress, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& iInfo) {
                           return iInfo.param ? "SharedStripes" : "OwnStripes";
                         });

}  // namespace
