// Internal: spreads counters that every thread touches over stripes, each on
// a cache line of its own, so that threads counting at once do not fight over
// one line. A thread keeps to one stripe, handed out in turn as threads first
// ask; threads may share a stripe (only their sum means anything).
//
// Not exported: every library that uses it compiles VEKThreadStripe.cpp into
// itself (vek_thread_stripe) and hands out its own stripes. Only a thread's
// own counts in one library's tables must land on one stripe, and a lock is
// always taken and released by code of the library that holds it.
//
// Threading: VEKThreadStripe may be called from any thread; the stripe of a
// thread lives in trivially destructible thread-local storage, so that no
// thread exit runs code of this library.
#ifndef VEKSYSTEM_VEKTHREADSTRIPE_H
#define VEKSYSTEM_VEKTHREADSTRIPE_H

#include <atomic>
#include <cstddef>

// Stripes are handed out in turn, so threads started together get stripes of
// their own; 64 leaves an older thread (a main thread) rarely sharing with a
// group of newer ones.
constexpr std::size_t kVEKStripes = 64;

// This thread's stripe, below kVEKStripes (one for the whole process).
std::size_t VEKThreadStripe() noexcept;

// A counter spread over the stripes; a stripe may go below zero when what one
// thread counted up another counts down.
class VEKStripedCount {
 public:
  void Add(long iDelta) noexcept {
    _stripes[VEKThreadStripe()].value.fetch_add(iDelta, std::memory_order_relaxed);
  }
  long Sum() const noexcept {
    long sum = 0;
    for (const Stripe& stripe : _stripes) sum += stripe.value.load(std::memory_order_relaxed);
    return sum;
  }

 private:
  struct alignas(64) Stripe {
    std::atomic<long> value{0};
  };
  Stripe _stripes[kVEKStripes];
};

#endif  // VEKSYSTEM_VEKTHREADSTRIPE_H
