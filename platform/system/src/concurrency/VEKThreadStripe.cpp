#include <VEKSystem/internal/VEKThreadStripe.h>

#include <linux/futex.h>
#include <linux/membarrier.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <type_traits>

// The thread's stripe, kVEKSharedStripe set when shared; the default model
// of the build (TLS descriptors where the compiler has them), which unlike
// initial-exec never makes a dlopen of the library fail for want of static
// TLS room.
__thread std::size_t tVEKThreadSlot = kVEKNoStripe;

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

long Membarrier(int iCommand) noexcept { return syscall(__NR_membarrier, iCommand, 0, 0); }

bool RegisterBarrier() noexcept {
  const long commands = Membarrier(MEMBARRIER_CMD_QUERY);
  if (commands < 0 || (commands & MEMBARRIER_CMD_PRIVATE_EXPEDITED) == 0) return false;
  return Membarrier(MEMBARRIER_CMD_REGISTER_PRIVATE_EXPEDITED) == 0;
}

// Whether writers have the process-wide barrier, so that readers need none.
// Decided once, before the first stripe of a thread's own is handed out.
bool WritersHaveBarrier() noexcept {
  static const bool available = RegisterBarrier();
  return available;
}

// Gives an owned stripe back when its thread ends. The key is deleted when
// the library leaves, so that no thread's exit calls into it afterwards.
struct StripeKey {
  StripeKey() noexcept { made = pthread_key_create(&key, &GiveBack) == 0; }
  ~StripeKey() {
    if (made.exchange(false)) pthread_key_delete(key);
  }
  StripeKey(const StripeKey&) = delete;
  StripeKey& operator=(const StripeKey&) = delete;

  static void GiveBack(void* iStripePlusOne) noexcept {
    const std::size_t stripe = reinterpret_cast<std::uintptr_t>(iStripePlusOne) - 1;
    // Code that runs later in this thread's exit counts on a shared stripe.
    tVEKThreadSlot = NextSharedSlot();
    gOwnedStripes.fetch_and(~(std::uint64_t{1} << stripe), std::memory_order_release);
  }

  pthread_key_t key{};
  std::atomic<bool> made{false};
};
StripeKey gStripeKey;

std::size_t ChooseSlot() noexcept {
  if (WritersHaveBarrier() && gStripeKey.made.load(std::memory_order_acquire)) {
    std::uint64_t owned = gOwnedStripes.load(std::memory_order_relaxed);
    while (owned != ~std::uint64_t{0}) {
      const std::size_t stripe = static_cast<std::size_t>(__builtin_ctzll(~owned));
      if (gOwnedStripes.compare_exchange_weak(owned, owned | (std::uint64_t{1} << stripe),
                                              std::memory_order_acquire,
                                              std::memory_order_relaxed)) {
        if (pthread_setspecific(gStripeKey.key, reinterpret_cast<void*>(stripe + 1)) == 0)
          return stripe;
        gOwnedStripes.fetch_and(~(std::uint64_t{1} << stripe), std::memory_order_release);
        break;
      }
    }
  }
  return NextSharedSlot();
}

void FutexWait(std::atomic<int>& iWord, int iSeen) noexcept {
  syscall(SYS_futex, reinterpret_cast<int*>(&iWord), FUTEX_WAIT_PRIVATE, iSeen, nullptr, nullptr,
          0);
}

void FutexWakeAll(std::atomic<int>& iWord) noexcept {
  syscall(SYS_futex, reinterpret_cast<int*>(&iWord), FUTEX_WAKE_PRIVATE, INT_MAX, nullptr,
          nullptr, 0);
}

// Writers blocked in WaitUntilEmpty, and the word they sleep on, bumped by a
// leaver that sees one. Process-wide, so that a leaver touches nothing of
// the set it left once its count is down (the writer may destroy it then).
std::atomic<int> gWaitingWriters{0};
std::atomic<int> gLeaves{0};

void WakeWaitingWriters() noexcept {
  gLeaves.fetch_add(1, std::memory_order_seq_cst);
  FutexWakeAll(gLeaves);
}

}  // namespace

std::size_t VEKThreadSlot() noexcept {
  std::size_t slot = tVEKThreadSlot;
  if (slot == kVEKNoStripe) tVEKThreadSlot = slot = ChooseSlot();
  return slot;
}

std::size_t VEKThreadStripe() noexcept { return VEKThreadSlot() % kVEKStripes; }

void VEKWriterBarrier() noexcept {
  // Without the barrier every reader is on a shared stripe, where its
  // seq_cst read-modify-write and the writer's seq_cst operations order both.
  if (!WritersHaveBarrier()) return;
  if (Membarrier(MEMBARRIER_CMD_PRIVATE_EXPEDITED) == 0) return;
  // A fork child is not registered yet.
  if (Membarrier(MEMBARRIER_CMD_REGISTER_PRIVATE_EXPEDITED) == 0 &&
      Membarrier(MEMBARRIER_CMD_PRIVATE_EXPEDITED) == 0)
    return;
  Membarrier(MEMBARRIER_CMD_GLOBAL);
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
  }
  static void Parent() noexcept {
    Registry& registry = Get();
    for (VEKReaderStripes* set = registry.first; set != nullptr; set = set->_next)
      if (set->_writer != nullptr) set->_writer->unlock();
    registry.mutex.unlock();
  }
  // The child has this thread only: what the others had entered is let go,
  // and their owned stripes are free again.
  static void Child() noexcept {
    Registry& registry = Get();
    const std::size_t slot = tVEKThreadSlot;
    const bool owned = slot != kVEKNoStripe && (slot & kVEKSharedStripe) == 0;
    const std::size_t kept = slot % kVEKStripes;
    gOwnedStripes.store(kNeverOwned | (owned ? std::uint64_t{1} << slot : 0),
                        std::memory_order_relaxed);
    gWaitingWriters.store(0, std::memory_order_relaxed);
    for (VEKReaderStripes* set = registry.first; set != nullptr; set = set->_next) {
      for (std::size_t i = 0; i < kVEKStripes; ++i)
        if (i != kept || slot == kVEKNoStripe) set->_stripes[i].inside.store(0, std::memory_order_relaxed);
      if (set->_writer != nullptr) set->_writer->unlock();
    }
    registry.mutex.unlock();
    if (WritersHaveBarrier()) Membarrier(MEMBARRIER_CMD_REGISTER_PRIVATE_EXPEDITED);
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
const int gForkHandlers = (pthread_atfork(&VEKReaderStripes::Registry::Prepare,
                                          &VEKReaderStripes::Registry::Parent,
                                          &VEKReaderStripes::Registry::Child));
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
    FutexWait(gLeaves, leaves);
  }
  gWaitingWriters.fetch_sub(1, std::memory_order_seq_cst);
}

bool VEKReaderStripes::EnteredByThisThread() const noexcept {
  const std::size_t slot = VEKThisThreadSlot();
  return (slot & kVEKSharedStripe) == 0 &&
         _stripes[slot].inside.load(std::memory_order_relaxed) > 0;
}
