// VEKReadMostlyLock: a reader-writer lock for tables read on every call and
// written at registration. A reader counts itself on its thread's stripe (see
// VEKThreadStripe.h), a cache line no other thread writes while the thread
// has a stripe of its own, with no locked instruction and no fence; a writer
// raises its flag, pays for the barrier that makes the readers' counts
// visible, blocks until every stripe is empty, and has the table alone.
// Meets the SharedMutex requirements used by std::shared_lock and
// std::unique_lock.
//
// Threading: any number of readers, one writer at a time; a thread must not
// take the lock again while it holds it (a writer waiting in between would
// wait for it for ever). Across fork() the child finds the lock free of the
// threads it lost (VEKThreadStripe.h).
#ifndef VEKSYSTEM_VEKREADMOSTLYLOCK_H
#define VEKSYSTEM_VEKREADMOSTLYLOCK_H

#include <atomic>
#include <cstddef>
#include <mutex>
#include <thread>

#include <VEKSystem/internal/VEKThreadStripe.h>

class VEKReadMostlyLock {
 public:
  VEKReadMostlyLock() noexcept : _readers(&_writer) {}
  VEKReadMostlyLock(const VEKReadMostlyLock&) = delete;
  VEKReadMostlyLock& operator=(const VEKReadMostlyLock&) = delete;

  void lock_shared() noexcept {
    while (!_readers.TryEnter(_writing))
      while (_writing.load(std::memory_order_acquire)) std::this_thread::yield();
  }
  void unlock_shared() noexcept { _readers.Leave(); }
  // The same for a thread that reads many times in a row, with its slot
  // (VEKThisThreadSlot) found once.
  void LockSharedAt(std::size_t iSlot) noexcept {
    while (!_readers.TryEnterAt(iSlot, _writing))
      while (_writing.load(std::memory_order_acquire)) std::this_thread::yield();
  }
  void UnlockSharedAt(std::size_t iSlot) noexcept { _readers.LeaveAt(iSlot); }

  void lock() {
    _writer.lock();
    _writing.store(true, std::memory_order_seq_cst);
    _readers.WaitUntilEmpty();
  }
  void unlock() noexcept {
    _writing.store(false, std::memory_order_release);
    _writer.unlock();
  }

 private:
  std::mutex _writer;
  VEKReaderStripes _readers;
  alignas(64) std::atomic<bool> _writing{false};
};

#endif  // VEKSYSTEM_VEKREADMOSTLYLOCK_H
