// Internal: spreads counters that every thread touches over stripes, each on
// a cache line of its own, so that threads counting at once do not fight over
// one line.
//
// A thread is given a stripe of its own while one of the first 56 of the
// kVEKStripes is free (it is given back when the thread ends): only that
// thread writes it, so it counts with a plain load and store, no locked
// instruction. Once all are taken, further threads share the last 8 stripes,
// handed out in turn, and count with atomic read-modify-writes. Counts whose
// readers must see a writer's flag (VEKReaderStripes) need no fence on the
// reader's side either: the writer pays, with a process-wide barrier
// (membarrier) after raising its flag.
// Where the system offers no such barrier every thread shares stripes.
//
// The barrier may be refused later (a host that enters a sandbox once its
// threads run). The invariant every writer relies on:
//   (B) when a writer goes on after its barrier, every thread that counts
//       with plain stores either has its earlier counts visible to the
//       writer, or sees the writer's flag at its next check.
// While membarrier works it gives (B). When it fails (the private expedited
// command, once re-registered, and the global one), writers give (B)
// themselves with a barrier of signals, as user-space RCU does without
// membarrier: the writer sends a real-time signal to every thread on a stripe
// of its own (under the owners' lock, so that each is alive), whose handler
// issues a full fence and acknowledges, and waits until each has acknowledged
// or given its stripe back. A thread interrupted before its check sees the
// flag, raised before the signal, after the fence; one interrupted after has
// its count visible. From the first refusal on, no stripe of a thread's own
// is handed out: threads that come later share stripes and count with seq_cst
// read-modify-writes, so that the signalled threads are only those that were
// counting before, until they end. The owners' plain stores stay as they
// were, and so does the reader's cost. The signal is one the host left at its
// default, claimed at the first refusal and kept; a thread that blocks it
// holds a writer until it unblocks it, and a system call it interrupts may
// end with EINTR.
//
// fork(): the child keeps the counts of its own thread only. The other
// threads are gone, and what they had entered (a registered call, a table's
// read) they will never leave, so the child's removals, lookups and catalog
// reads do not wait for them. POSIX promises only async-signal-safe calls in
// the child of a threaded process; of the platform the child may use removals
// (the exit-time destructors that exit() runs), lookups, registrations and
// catalog reads, but no object or table that another thread was changing at
// the fork.
//
// Not exported: every library that uses it compiles VEKThreadStripe.cpp into
// itself (vek_thread_stripe) and hands out its own stripes, keeps its own
// fork handlers and its own waiting writers. Only a thread's own counts in
// one library's tables must land on one stripe, and a lock is always taken
// and released by code of the library that holds it.
//
// Threading: every function may be called from any thread. A thread's stripe
// lives in trivially destructible thread-local storage.
#ifndef VEKSYSTEM_VEKTHREADSTRIPE_H
#define VEKSYSTEM_VEKTHREADSTRIPE_H

#include <atomic>
#include <cstddef>
#include <mutex>

// Counters are spread over this many stripes (see above).
constexpr std::size_t kVEKStripes = 64;
// Set in VEKThreadSlot's answer when the thread shares its stripe.
constexpr std::size_t kVEKSharedStripe = std::size_t{1} << 8;

// A thread that was given no stripe yet.
constexpr std::size_t kVEKNoStripe = ~std::size_t{0};

// This thread's stripe, below kVEKStripes.
std::size_t VEKThreadStripe() noexcept;
// This thread's stripe, with kVEKSharedStripe set when other threads may
// write it too.
std::size_t VEKThreadSlot() noexcept;

// The thread's words of one library: its stripe and, in the same
// thread-local block, words that other parts of the library keep per thread,
// so that code that needs both finds the thread's storage once (each access
// to a library's thread-local storage is a call).
struct VEKThreadWords {
  std::size_t slot;  // kVEKNoStripe until VEKThreadSlot hands one out
  void* words[3];    // the other parts', null at the thread's start
};

#if defined(VEKSystem_EXPORTS)
// Inside the platform library: the thread's words themselves, read in place
// (VEKThreadStripe.cpp).
extern __thread VEKThreadWords tVEKThreadWords __attribute__((visibility("hidden")));
inline std::size_t VEKThisThreadSlot() noexcept {
  const std::size_t slot = tVEKThreadWords.slot;
  return slot != kVEKNoStripe ? slot : VEKThreadSlot();
}
#else
inline std::size_t VEKThisThreadSlot() noexcept { return VEKThreadSlot(); }
#endif
// The writer's half of the asymmetric barrier, after a seq_cst store of its
// flag: every thread's store made before its next fence-free check of a flag
// (VEKReaderStripes) is visible to this thread afterwards, or that check
// sees the flag (B, above), also where membarrier is refused (then by a
// barrier of signals).
void VEKWriterBarrier() noexcept;

// The reader's half: nothing but a compiler barrier on a stripe of the
// thread's own (the writer's VEKWriterBarrier orders the hardware).
inline void VEKReaderBarrier() noexcept { std::atomic_signal_fence(std::memory_order_seq_cst); }

// A counter spread over the stripes; a stripe may go below zero when what one
// thread counted up another counts down.
class VEKStripedCount {
 public:
  void Add(long iDelta) noexcept {
#if defined(VEKSystem_EXPORTS)
    // One test finds a stripe of the thread's own: a shared one has
    // kVEKSharedStripe set and a thread with none kVEKNoStripe, both above.
    const std::size_t slot = tVEKThreadWords.slot;
    if (__builtin_expect(slot < kVEKStripes, 1)) {
      std::atomic<long>& mine = _stripes[slot].value;
      mine.store(mine.load(std::memory_order_relaxed) + iDelta, std::memory_order_relaxed);
      return;
    }
#endif
    AddOnAnyStripe(iDelta);
  }
  long Sum() const noexcept {
    long sum = 0;
    for (const Stripe& stripe : _stripes) sum += stripe.value.load(std::memory_order_relaxed);
    return sum;
  }

 private:
  // Add's general case: a stripe yet to be chosen, or a shared one. Hidden,
  // so that each library's copy counts on that library's own stripes.
  __attribute__((noinline, visibility("hidden"))) void AddOnAnyStripe(long iDelta) noexcept {
    const std::size_t slot = VEKThisThreadSlot();
    std::atomic<long>& mine = _stripes[slot % kVEKStripes].value;
    if ((slot & kVEKSharedStripe) != 0)
      mine.fetch_add(iDelta, std::memory_order_relaxed);
    else
      mine.store(mine.load(std::memory_order_relaxed) + iDelta, std::memory_order_relaxed);
  }

  struct alignas(64) Stripe {
    std::atomic<long> value{0};
  };
  Stripe _stripes[kVEKStripes];
};

// Threads inside something (a table's read, a registered call) counted by
// stripe, and a writer that closes it and waits until they have left.
// Entering costs a thread on a stripe of its own no locked instruction and no
// fence. The waiting writer blocks (no spinning) and the last one to leave
// wakes it. Every such set is known to the fork handlers, which empty the
// child's of the threads it lost; iWriter, if given, is the mutex its writers
// hold while they change what the readers read: it is held across fork().
//
// Threading: any number of threads enter and leave at once; one writer at a
// time closes and waits.
class VEKReaderStripes {
 public:
  explicit VEKReaderStripes(std::mutex* iWriter = nullptr) noexcept;
  ~VEKReaderStripes();
  VEKReaderStripes(const VEKReaderStripes&) = delete;
  VEKReaderStripes& operator=(const VEKReaderStripes&) = delete;

  // Counts this thread in, unless iClosed is set: then false, nothing
  // counted. A writer that set iClosed and then calls WaitUntilEmpty sees
  // the count, or this thread sees iClosed.
  bool TryEnter(const std::atomic<bool>& iClosed) noexcept;
  // Counts this thread out, and wakes a writer waiting for the set to empty.
  // The last access to this object is the count itself, so that the writer
  // may destroy it as soon as it sees the set empty.
  void Leave() noexcept;

  // TryEnter and Leave for a thread that enters and leaves many times in a
  // row (a send between its callbacks): iSlot is VEKThisThreadSlot(), found
  // once by the caller on this thread.
  bool TryEnterAt(std::size_t iSlot, const std::atomic<bool>& iClosed) noexcept;
  void LeaveAt(std::size_t iSlot) noexcept;

  // After the caller set the flag it passes to TryEnter (seq_cst): blocks
  // until no thread is counted in.
  void WaitUntilEmpty() noexcept;

  // True when this thread, on a stripe of its own, is counted in.
  bool EnteredByThisThread() const noexcept;

  // For the fork handlers (VEKThreadStripe.cpp).
  struct Registry;

 private:
  bool Empty() const noexcept;

  struct alignas(64) Stripe {
    std::atomic<int> inside{0};
  };
  Stripe _stripes[kVEKStripes];
  alignas(64) std::mutex* const _writer;
  VEKReaderStripes* _previous = nullptr;  // in the registry, under its mutex
  VEKReaderStripes* _next = nullptr;
};

#endif  // VEKSYSTEM_VEKTHREADSTRIPE_H
