#include <VEKSystem/internal/VEKThreadStripe.h>

#include <pthread.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <type_traits>

#include <VEKSystem/internal/VEKOs.h>

// The thread's stripe, kVEKSharedStripe set when shared; the default model
// of the build (TLS descriptors where the compiler has them), which unlike
// initial-exec never makes a dlopen of the library fail for want of static
// TLS room.
__thread VEKThreadWords tVEKThreadWords = {kVEKNoStripe, {nullptr, nullptr, nullptr}};

namespace {

// Stripes held by a thread of their own, one bit each.
// The last kSharedStripes are never owned: threads that share write only
// those, with atomic read-modify-writes, never a stripe that an owner writes
// with plain stores.
constexpr std::size_t kSharedStripes = 8;
constexpr std::size_t kOwnableStripes = kVEKStripes - kSharedStripes;
constexpr std::uint64_t kNeverOwned = ~((std::uint64_t{1} << kOwnableStripes) - 1);
static_assert(kVEKStripes == 64, "one bit of gOwnedStripes per stripe");
std::atomic<std::uint64_t> gOwnedStripes{kNeverOwned};
std::atomic<std::size_t> gNextShared{0};

std::size_t NextSharedSlot() noexcept {
  return (kOwnableStripes + gNextShared.fetch_add(1, std::memory_order_relaxed) % kSharedStripes) |
         kVEKSharedStripe;
}

// Whether writers have the process-wide barrier, so that readers need none.
// Decided once, before the first stripe of a thread's own is handed out.
bool WritersHaveBarrier() noexcept {
  static const bool available = VEKOsEnableProcessBarrier();
  return available;
}

// The threads on stripes of their own, and whether the barrier was lost
// (VEKThreadStripe.h, B). A stripe is taken and given back, and the owners
// are signalled, under gOwnersLock; it is held across fork(). A bare pthread
// mutex: constant-initialised, never destroyed.
pthread_mutex_t gOwnersLock = PTHREAD_MUTEX_INITIALIZER;
struct Owner {
  bool owns = false;
  pthread_t thread{};
};
Owner gOwners[kOwnableStripes];
// Set, for good, by the first writer whose barrier is refused; from then on
// no stripe of a thread's own is handed out.
std::atomic<bool> gBarrierLost{false};
// The signal of the barrier of signals, claimed by that writer and kept.
int gFenceSignal = 0;  // under gOwnersLock
// One barrier of signals at a time, so that writers do not keep each other
// waiting for fresh acknowledgements. Not held across fork(): the child,
// alone, makes it anew.
pthread_mutex_t gRoundLock = PTHREAD_MUTEX_INITIALIZER;

class OwnersLock {
 public:
  OwnersLock() noexcept { pthread_mutex_lock(&gOwnersLock); }
  ~OwnersLock() { pthread_mutex_unlock(&gOwnersLock); }
  OwnersLock(const OwnersLock&) = delete;
  OwnersLock& operator=(const OwnersLock&) = delete;
};

#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define VEK_THREAD_SANITIZER 1
#endif
#elif defined(__SANITIZE_THREAD__)
#define VEK_THREAD_SANITIZER 1
#endif

// A full fence. ThreadSanitizer knows none: there a seq_cst read-modify-write
// stands in, which is one on the machines it runs on.
void FullFence() noexcept {
#if defined(VEK_THREAD_SANITIZER)
  static std::atomic<int> fenceWord{0};
  fenceWord.fetch_add(1, std::memory_order_seq_cst);
#else
  std::atomic_thread_fence(std::memory_order_seq_cst);
#endif
}

// Per owned stripe: set by a writer that signals its owner, cleared by the
// owner once it has fenced (the signal's handler) or given its stripe back
// (it counts atomically from then on). Any clearing after the writer set it
// will do: the writer's flag was raised before.
std::atomic<int> gUnfenced[kOwnableStripes];

void FenceOnSignal(int) noexcept {
  const std::size_t stripe = tVEKThreadWords.slot % kVEKStripes;
  FullFence();
  if (stripe < kOwnableStripes) gUnfenced[stripe].store(0, std::memory_order_seq_cst);
}

// Claims a real-time signal the host leaves at its default for the barrier,
// installing the fence for good (no other code sends it); the exchange keeps
// a handler that another library (or the host) put there meanwhile. 0 when
// none is free.
bool AtDefault(const struct sigaction& iAction) noexcept {
  return iAction.sa_handler == SIG_DFL && (iAction.sa_flags & SA_SIGINFO) == 0;
}

int ClaimFenceSignal() noexcept {
  struct sigaction fence {};
  struct sigaction previous {};
  fence.sa_handler = &FenceOnSignal;
  fence.sa_flags = SA_RESTART;
  sigfillset(&fence.sa_mask);
  for (int number = SIGRTMAX; number >= SIGRTMIN; --number) {
    if (sigaction(number, nullptr, &previous) != 0 || !AtDefault(previous)) continue;
    if (sigaction(number, &fence, &previous) != 0) continue;
    if (AtDefault(previous)) return number;
    sigaction(number, &previous, nullptr);
  }
  return 0;
}

void WriteError(const char* iText) noexcept {
  [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, iText, std::strlen(iText));
}

[[noreturn]] void BarrierImpossible(const char* iWhat) noexcept {
  WriteError("VEKSystem: membarrier is refused and no barrier of signals can replace it: ");
  WriteError(iWhat);
  WriteError("\n");
  std::abort();
}

bool Unfenced(const bool (&iSignalled)[kOwnableStripes]) noexcept {
  for (std::size_t stripe = 0; stripe < kOwnableStripes; ++stripe)
    if (iSignalled[stripe] && gUnfenced[stripe].load(std::memory_order_seq_cst) != 0) return true;
  return false;
}

// Until every signalled owner has fenced or given its stripe back. A thread
// that blocks the signal holds the writer until it unblocks it: said once on
// the standard error, after a while, so that such a wait does not pass for a
// hang of the platform's own.
void WaitForFences(const bool (&iSignalled)[kOwnableStripes], int iSignal) noexcept {
  static std::atomic<bool> told{false};
  timespec start{};
  clock_gettime(CLOCK_MONOTONIC, &start);
  while (Unfenced(iSignalled)) {
    sched_yield();
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    if (now.tv_sec - start.tv_sec < 2 || told.exchange(true)) continue;
    char text[128];
    std::snprintf(text, sizeof text,
                  "VEKSystem: membarrier is refused; a writer waits for a thread that blocks "
                  "signal %d to fence\n",
                  iSignal);
    WriteError(text);
  }
}

// The barrier is refused (B): every thread on a stripe of its own is made to
// fence, and this writer waits until each has. The owners are signalled
// under gOwnersLock, so that each is alive then; the wait is outside it, so
// that an owner may give its stripe back meanwhile (which counts as fenced).
void FenceEveryOwner() noexcept {
  pthread_mutex_lock(&gRoundLock);
  bool signalled[kOwnableStripes] = {};
  int number = 0;
  {
    const OwnersLock lock;
    gBarrierLost.store(true, std::memory_order_seq_cst);
    if (gFenceSignal == 0) gFenceSignal = ClaimFenceSignal();
    if (gFenceSignal == 0) BarrierImpossible("no real-time signal is free");
    number = gFenceSignal;
    const pthread_t self = pthread_self();
    for (std::size_t stripe = 0; stripe < kOwnableStripes; ++stripe) {
      const Owner& owner = gOwners[stripe];
      if (!owner.owns || pthread_equal(owner.thread, self)) continue;
      gUnfenced[stripe].store(1, std::memory_order_seq_cst);
      if (pthread_kill(owner.thread, number) != 0)
        BarrierImpossible("a thread cannot be signalled");
      signalled[stripe] = true;
    }
  }
  WaitForFences(signalled, number);
  pthread_mutex_unlock(&gRoundLock);
  FullFence();
}

// Gives an owned stripe back when its thread ends. The key is deleted when
// the library leaves, so that no thread's exit calls into it afterwards.
struct StripeKey {
  StripeKey() noexcept { made = VEKOsMakeThreadExitHook(key, &GiveBack); }
  ~StripeKey() {
    if (made.exchange(false)) VEKOsDropThreadExitHook(key);
  }
  StripeKey(const StripeKey&) = delete;
  StripeKey& operator=(const StripeKey&) = delete;

  static void GiveBack(void* iStripePlusOne) noexcept {
    const std::size_t stripe = reinterpret_cast<std::uintptr_t>(iStripePlusOne) - 1;
    const OwnersLock lock;
    gOwners[stripe] = Owner{};
    // Code that runs later in this thread's exit counts on a shared stripe.
    tVEKThreadWords.slot = NextSharedSlot();
    gUnfenced[stripe].store(0, std::memory_order_seq_cst);
    gOwnedStripes.fetch_and(~(std::uint64_t{1} << stripe), std::memory_order_release);
  }

  VEKOsThreadExitHook key{};
  std::atomic<bool> made{false};
};
StripeKey gStripeKey;

// A stripe of the thread's own is taken under gOwnersLock, and the thread
// recorded, so that a writer whose barrier is refused finds it (B).
std::size_t ChooseSlot() noexcept {
  if (WritersHaveBarrier() && gStripeKey.made.load(std::memory_order_acquire)) {
    const OwnersLock lock;
    std::uint64_t owned = gOwnedStripes.load(std::memory_order_relaxed);
    while (!gBarrierLost.load(std::memory_order_relaxed) && owned != ~std::uint64_t{0}) {
      const std::size_t stripe = static_cast<std::size_t>(__builtin_ctzll(~owned));
      if (gOwnedStripes.compare_exchange_weak(owned, owned | (std::uint64_t{1} << stripe),
                                              std::memory_order_acquire,
                                              std::memory_order_relaxed)) {
        if (VEKOsArmThreadExitHook(gStripeKey.key, reinterpret_cast<void*>(stripe + 1))) {
          gOwners[stripe] = Owner{true, pthread_self()};
          return stripe;
        }
        gOwnedStripes.fetch_and(~(std::uint64_t{1} << stripe), std::memory_order_release);
        break;
      }
    }
  }
  return NextSharedSlot();
}

// Writers blocked in WaitUntilEmpty, and the word they sleep on, bumped by a
// leaver that sees one. Process-wide, so that a leaver touches nothing of
// the set it left once its count is down (the writer may destroy it then).
std::atomic<int> gWaitingWriters{0};
std::atomic<int> gLeaves{0};

void WakeWaitingWriters() noexcept {
  gLeaves.fetch_add(1, std::memory_order_seq_cst);
  VEKOsWakeAll(gLeaves);
}

}  // namespace

std::size_t VEKThreadSlot() noexcept {
  std::size_t slot = tVEKThreadWords.slot;
  if (slot == kVEKNoStripe) tVEKThreadWords.slot = slot = ChooseSlot();
  return slot;
}

std::size_t VEKThreadStripe() noexcept { return VEKThreadSlot() % kVEKStripes; }

void VEKWriterBarrier() noexcept {
  // Without the barrier every reader is on a shared stripe, where its
  // seq_cst read-modify-write and the writer's seq_cst operations order both.
  if (!WritersHaveBarrier()) return;
  if (!gBarrierLost.load(std::memory_order_acquire) && VEKOsProcessBarrier()) return;
  FenceEveryOwner();
}

// Every VEKReaderStripes alive, for the fork handlers.
struct VEKReaderStripes::Registry {
  // Constant-initialised and trivially destroyed, so that sets built before
  // any dynamic initialisation and destroyed after every exit-time
  // destructor still find it.
  static Registry& Get() noexcept;

  void Add(VEKReaderStripes* iSet) noexcept {
    const std::lock_guard<std::mutex> lock(mutex);
    iSet->_next = first;
    if (first != nullptr) first->_previous = iSet;
    first = iSet;
  }
  void Remove(VEKReaderStripes* iSet) noexcept {
    const std::lock_guard<std::mutex> lock(mutex);
    if (iSet->_previous != nullptr)
      iSet->_previous->_next = iSet->_next;
    else
      first = iSet->_next;
    if (iSet->_next != nullptr) iSet->_next->_previous = iSet->_previous;
  }

  // Before fork(): no set comes or goes and no writer is changing a table,
  // so that the child finds every table whole.
  static void Prepare() noexcept {
    Registry& registry = Get();
    registry.mutex.lock();
    for (VEKReaderStripes* set = registry.first; set != nullptr; set = set->_next)
      if (set->_writer != nullptr) set->_writer->lock();
    pthread_mutex_lock(&gOwnersLock);
  }
  static void Parent() noexcept {
    pthread_mutex_unlock(&gOwnersLock);
    Registry& registry = Get();
    for (VEKReaderStripes* set = registry.first; set != nullptr; set = set->_next)
      if (set->_writer != nullptr) set->_writer->unlock();
    registry.mutex.unlock();
  }
  // The child has this thread only: what the others had entered is let go,
  // and their owned stripes are free again.
  static void Child() noexcept {
    Registry& registry = Get();
    const std::size_t slot = tVEKThreadWords.slot;
    const bool owned = slot != kVEKNoStripe && (slot & kVEKSharedStripe) == 0;
    const std::size_t kept = slot % kVEKStripes;
    gOwnedStripes.store(kNeverOwned | (owned ? std::uint64_t{1} << slot : 0),
                        std::memory_order_relaxed);
    for (std::size_t stripe = 0; stripe < kOwnableStripes; ++stripe)
      gOwners[stripe] = Owner{owned && stripe == kept, pthread_self()};
    pthread_mutex_unlock(&gOwnersLock);
    gRoundLock = PTHREAD_MUTEX_INITIALIZER;
    gWaitingWriters.store(0, std::memory_order_relaxed);
    for (VEKReaderStripes* set = registry.first; set != nullptr; set = set->_next) {
      for (std::size_t i = 0; i < kVEKStripes; ++i)
        if (i != kept || slot == kVEKNoStripe) set->_stripes[i].inside.store(0, std::memory_order_relaxed);
      if (set->_writer != nullptr) set->_writer->unlock();
    }
    registry.mutex.unlock();
    if (WritersHaveBarrier()) VEKOsEnableProcessBarrier();
  }

  std::mutex mutex;
  VEKReaderStripes* first = nullptr;
};

namespace {
VEKReaderStripes::Registry gRegistry;
static_assert(std::is_trivially_destructible<VEKReaderStripes::Registry>::value,
              "the registry outlives every set");
}  // namespace

VEKReaderStripes::Registry& VEKReaderStripes::Registry::Get() noexcept { return gRegistry; }

namespace {
// Installed as the library loads; glibc drops the handlers of a library
// that is unloaded.
const bool gForkHandlers = VEKOsOnFork(&VEKReaderStripes::Registry::Prepare,
                                       &VEKReaderStripes::Registry::Parent,
                                       &VEKReaderStripes::Registry::Child);
}  // namespace

VEKReaderStripes::VEKReaderStripes(std::mutex* iWriter) noexcept : _writer(iWriter) {
  Registry::Get().Add(this);
}

VEKReaderStripes::~VEKReaderStripes() { Registry::Get().Remove(this); }

bool VEKReaderStripes::TryEnter(const std::atomic<bool>& iClosed) noexcept {
  return TryEnterAt(VEKThisThreadSlot(), iClosed);
}

void VEKReaderStripes::Leave() noexcept { LeaveAt(VEKThisThreadSlot()); }

bool VEKReaderStripes::TryEnterAt(std::size_t iSlot, const std::atomic<bool>& iClosed) noexcept {
  std::atomic<int>& mine = _stripes[iSlot % kVEKStripes].inside;
  if ((iSlot & kVEKSharedStripe) != 0) {
    mine.fetch_add(1, std::memory_order_seq_cst);
    if (!iClosed.load(std::memory_order_seq_cst)) return true;
  } else {
    // Only this thread writes its stripe; the writer's barrier orders the
    // count before the check (VEKWriterBarrier).
    mine.store(mine.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    VEKReaderBarrier();
    if (!iClosed.load(std::memory_order_acquire)) return true;
  }
  LeaveAt(iSlot);
  return false;
}

void VEKReaderStripes::LeaveAt(std::size_t iSlot) noexcept {
  std::atomic<int>& mine = _stripes[iSlot % kVEKStripes].inside;
  if ((iSlot & kVEKSharedStripe) != 0) {
    mine.fetch_sub(1, std::memory_order_seq_cst);
    if (gWaitingWriters.load(std::memory_order_seq_cst) != 0) WakeWaitingWriters();
    return;
  }
  mine.store(mine.load(std::memory_order_relaxed) - 1, std::memory_order_release);
  VEKReaderBarrier();
  if (gWaitingWriters.load(std::memory_order_relaxed) != 0) WakeWaitingWriters();
}

bool VEKReaderStripes::Empty() const noexcept {
  for (const Stripe& stripe : _stripes)
    if (stripe.inside.load(std::memory_order_acquire) != 0) return false;
  return true;
}

void VEKReaderStripes::WaitUntilEmpty() noexcept {
  // A leaver either sees this writer counted (and wakes it), or this writer
  // sees its count gone: the barrier orders both for threads that fence not.
  gWaitingWriters.fetch_add(1, std::memory_order_seq_cst);
  VEKWriterBarrier();
  for (;;) {
    const int leaves = gLeaves.load(std::memory_order_seq_cst);
    if (Empty()) break;
    VEKOsWait(gLeaves, leaves);
  }
  gWaitingWriters.fetch_sub(1, std::memory_order_seq_cst);
}

bool VEKReaderStripes::EnteredByThisThread() const noexcept {
  const std::size_t slot = VEKThisThreadSlot();
  return (slot & kVEKSharedStripe) == 0 &&
         _stripes[slot].inside.load(std::memory_order_relaxed) > 0;
}
