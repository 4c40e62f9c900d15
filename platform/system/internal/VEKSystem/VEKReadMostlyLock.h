// VEKReadMostlyLock: a reader-writer lock for tables read on every call and
// written at registration. A reader counts itself on its thread's stripe (see
// VEKThreadStripe.h), a cache line no other thread of the stripe set touches,
// so that readers on several threads never write a shared line; a writer
// raises its flag, waits until every stripe is empty, and has the table alone.
// Meets the SharedMutex requirements used by std::shared_lock and
// std::unique_lock.
//
// Threading: any number of readers, one writer at a time; a thread must not
// take the lock again while it holds it (a writer waiting in between would
// wait for it for ever).
#ifndef VEKSYSTEM_VEKREADMOSTLYLOCK_H
#define VEKSYSTEM_VEKREADMOSTLYLOCK_H

#include <atomic>
#include <mutex>
#include <thread>

#include <VEKSystem/VEKThreadStripe.h>

class VEKReadMostlyLock {
 public:
  VEKReadMostlyLock() = default;
  VEKReadMostlyLock(const VEKReadMostlyLock&) = delete;
  VEKReadMostlyLock& operator=(const VEKReadMostlyLock&) = delete;

  void lock_shared() noexcept {
    std::atomic<int>& mine = _readers[VEKThreadStripe()].count;
    for (;;) {
      // Counted first, then checked: the writer raises its flag first, then
      // reads the counts, so one of the two always sees the other.
      mine.fetch_add(1, std::memory_order_seq_cst);
      if (!_writing.load(std::memory_order_seq_cst)) return;
      mine.fetch_sub(1, std::memory_order_release);
      while (_writing.load(std::memory_order_acquire)) std::this_thread::yield();
    }
  }
  void unlock_shared() noexcept {
    _readers[VEKThreadStripe()].count.fetch_sub(1, std::memory_order_release);
  }

  void lock() {
    _writer.lock();
    _writing.store(true, std::memory_order_seq_cst);
    for (const Stripe& stripe : _readers)
      while (stripe.count.load(std::memory_order_seq_cst) != 0) std::this_thread::yield();
  }
  void unlock() noexcept {
    _writing.store(false, std::memory_order_release);
    _writer.unlock();
  }

 private:
  struct alignas(64) Stripe {
    std::atomic<int> count{0};
  };
  Stripe _readers[kVEKStripes];
  alignas(64) std::atomic<bool> _writing{false};
  std::mutex _writer;
};

#endif  // VEKSYSTEM_VEKREADMOSTLYLOCK_H
