/*
 * Counts objects, weak references and component requests, and makes chosen allocations fail,
 * through hooks the platform calls. The constructor of the one TestKitState, gState, puts the hook
 * table into the exported slot, and its destructor puts the former table back. Hooks update the
 * state from whichever thread calls them; the public functions read it through State(). Live
 * objects and requests have a mutex each, while the failure countdown and the weak reference count
 * are atomics. The total object count, subscriptions and the fatal-error handler are passed on to
 * the platform.
 */
#include <VEKSystem/VEKSystemTestKit.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include <VEKSystem/VEKBaseUnknown.h>
#include <VEKSystem/VEKSubscription.h>
#include <VEKSystem/internal/VEKSystemTestHooks.h>

// The slot through which the platform reaches the kit's hooks
// (VEKSystemTestHooks.h); constant-initialised, so valid before any
// constructor of this library runs.
extern "C" {
VEKSYSTEMTESTKIT_EXPORT VEKSystemTestHooksSlot VEKSystemTestKitHooks{nullptr};
}

namespace VEKSystemTestKit {

namespace {

// The kit's own tables take their memory from malloc, not operator new: a
// test that makes operator new fail must still see its objects counted.
template <class T>
struct MallocAllocator {
  using value_type = T;
  MallocAllocator() noexcept = default;
  // Containers convert the allocator to their own node and bucket types, which needs this
  // constructor.
  template <class U>
  MallocAllocator(const MallocAllocator<U>&) noexcept {}
  T* allocate(std::size_t iCount) {
    if (void* memory = std::malloc(iCount * sizeof(T))) return static_cast<T*>(memory);
    // Containers expect a throw and not null; Born and Requested catch it.
    throw std::bad_alloc();
  }
  void deallocate(T* iPointer, std::size_t) noexcept { std::free(iPointer); }
  template <class U>
  bool operator==(const MallocAllocator<U>&) const noexcept {
    // The allocator has no state, so memory from one instance can be freed through another.
    return true;
  }
  template <class U>
  bool operator!=(const MallocAllocator<U>&) const noexcept {
    return false;
  }
};

using KitString = std::basic_string<char, std::char_traits<char>, MallocAllocator<char>>;

// What the kit keeps while its library is loaded. The hooks are installed by
// the constructor and taken out by the destructor before the tables go.
class TestKitState {
 public:
  TestKitState() noexcept {
    // The former table is only kept for the destructor; the hooks here do not call on to it.
    _previous = VEKSystemTestKitHooks.exchange(&kHooks, std::memory_order_acq_rel);
  }
  ~TestKitState() { VEKSystemTestKitHooks.exchange(_previous, std::memory_order_acq_rel); }
  TestKitState(const TestKitState&) = delete;
  TestKitState& operator=(const TestKitState&) = delete;

  // iClassName must not be null; LiveObjectCount checks that. The mutex is held for the whole
  // walk, so Born and Dying wait and an object cannot leave the set while it is asked its name.
  std::size_t CountOfClass(const char* iClassName) {
    const std::string_view wanted(iClassName);
    std::lock_guard<std::mutex> lock(_liveMutex);
    // Weak references are no objects of their own, only counted.
    if (wanted == "VEKSysWeakRef") {
      const long weak = _weakReferences.load(std::memory_order_relaxed);
      // The sum can fall below zero, for instance when references made before the hooks were in
      // place are dropped; that reads as 0.
      return weak > 0 ? static_cast<std::size_t>(weak) : 0;
    }
    std::size_t count = 0;
    for (const VEKBaseUnknown* object : _live)
      if (wanted == object->IsA()) ++count;
    return count;
  }

  void SetAllocationFailure(unsigned iNth) { _countdown.store(iNth); }

  std::size_t Requests(const char* iName) {
    std::lock_guard<std::mutex> lock(_requestMutex);
    // find does not insert, so asking about a name never requested leaves the table as it was and
    // gives 0.
    const auto found = _requests.find(KitString(iName));
    return found != _requests.end() ? found->second : 0;
  }

 private:
  static void Born(const VEKBaseUnknown* iObject) noexcept;
  static void Dying(const VEKBaseUnknown* iObject) noexcept;
  static bool AllocationShallFail() noexcept;
  static void Requested(const char* iName) noexcept;
  static void WeakReferences(int iChange) noexcept;
  // The functions are matched to the fields by position. Born and Dying have the same type, so
  // exchanging them would still compile.
  static constexpr VEKSystemTestHooks kHooks{&Born, &Dying, &AllocationShallFail, &Requested,
                                             &WeakReferences};

  const VEKSystemTestHooks* _previous = nullptr;
  std::mutex _liveMutex;
  std::unordered_set<const VEKBaseUnknown*, std::hash<const VEKBaseUnknown*>,
                     std::equal_to<const VEKBaseUnknown*>, MallocAllocator<const VEKBaseUnknown*>>
      _live;
  // Allocations left up to and including the one to fail; 0 means no failure is pending.
  std::atomic<unsigned> _countdown{0};
  std::atomic<long> _weakReferences{0};
  std::mutex _requestMutex;
  // The standard library has no std::hash for a string with this allocator, so keys are hashed
  // through their conversion to string_view.
  std::unordered_map<KitString, std::size_t, std::hash<std::string_view>, std::equal_to<>,
                     MallocAllocator<std::pair<const KitString, std::size_t>>>
      _requests;
};

// The hooks are plain function pointers without a context argument, so they reach the state
// through this one object.
TestKitState gState;

TestKitState& State() { return gState; }

void TestKitState::Born(const VEKBaseUnknown* iObject) noexcept {
  std::lock_guard<std::mutex> lock(gState._liveMutex);
  // The hook is noexcept, so an exception leaving it would end the program.
  try {
    gState._live.insert(iObject);
  } catch (const std::bad_alloc&) {
    // The object goes uncounted per class; the total count still has it.
  }
}

void TestKitState::Dying(const VEKBaseUnknown* iObject) noexcept {
  std::lock_guard<std::mutex> lock(gState._liveMutex);
  // Erasing an address that was never stored, such as one whose insertion failed, does nothing.
  gState._live.erase(iObject);
}

bool TestKitState::AllocationShallFail() noexcept {
  std::atomic<unsigned>& countdown = gState._countdown;
  unsigned pending = countdown.load(std::memory_order_relaxed);
  // A failed exchange reloads pending, so each call takes a value of its own. From 3, successive
  // calls take 3, 2 and 1; the third returns true and leaves 0, so later allocations succeed. With
  // several threads only one call can take the 1.
  while (pending > 0 && !countdown.compare_exchange_weak(pending, pending - 1)) {
  }
  return pending == 1;
}

void TestKitState::Requested(const char* iName) noexcept {
  std::lock_guard<std::mutex> lock(gState._requestMutex);
  try {
    // A new name starts at 0 before the increment, so its first request counts 1.
    ++gState._requests[KitString(iName)];
  } catch (const std::bad_alloc&) {
    // The request goes uncounted.
  }
}

void TestKitState::WeakReferences(int iChange) noexcept {
  // iChange is signed: the same hook serves references made and references dropped.
  gState._weakReferences.fetch_add(iChange, std::memory_order_relaxed);
}

}  // namespace

std::size_t LiveObjectCount() { return VEKLiveObjectCount(); }

std::size_t LiveObjectCount(const char* iClassName) {
  return iClassName != nullptr ? State().CountOfClass(iClassName) : 0;
}

std::size_t LiveSubscriptionCount() { return VEKLiveSubscriptionCount(); }

// Overwrites the countdown, so a new request replaces one still pending.
void FailNthAllocation(unsigned iNth) { State().SetAllocationFailure(iNth); }

std::size_t ComponentRequestCount(const char* iName) {
  return iName != nullptr ? State().Requests(iName) : 0;
}

VEKFatalErrorHandler SetFatalErrorHandler(VEKFatalErrorHandler iHandler) {
  return VEKSetFatalErrorHandler(iHandler);
}

// The previous handler comes from the same call that installs the new one. Nested guards must end
// in reverse order, or an older guard puts back a handler that a later one had replaced.
ScopedFatalErrorHandler::ScopedFatalErrorHandler(VEKFatalErrorHandler iHandler)
    : _previous(SetFatalErrorHandler(iHandler)) {}
ScopedFatalErrorHandler::~ScopedFatalErrorHandler() { SetFatalErrorHandler(_previous); }

}  // namespace VEKSystemTestKit
