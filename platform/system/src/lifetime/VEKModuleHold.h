// Internal: how the users of a module keep it mapped (VEKModuleLifetime.h),
// two strategies behind one interface, chosen when the module's record is
// made.
#ifndef VEKSYSTEM_SRC_LIFETIME_VEKMODULEHOLD_H
#define VEKSYSTEM_SRC_LIFETIME_VEKMODULEHOLD_H

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>

#include <VEKSystem/internal/VEKThreadStripe.h>

#include "lifetime/VEKModuleLifetime.h"

class VEKModulePin;

class VEKModuleHold {
 public:
  virtual ~VEKModuleHold() = default;
  // One more call of the module's registered code: false, with nothing
  // counted, when its code must not be called any more.
  virtual bool AddCall(VEKModulePin& iPin) noexcept = 0;
  // One more object; counted whatever the module's state, so that its death
  // can give it back.
  virtual void AddObject(VEKModulePin& iPin) noexcept = 0;
  // iUsers users leave. The last user of a module that may leave queues its
  // close (I3); nothing is closed here (I4).
  virtual void Drop(VEKModulePin& iPin, long iUsers) noexcept = 0;

  // For the fork handlers, which hold it across fork().
  std::mutex& Mutex() noexcept { return _mutex; }

 protected:
  std::mutex _mutex;  // guards the loader reference the hold keeps
};

// A module VEKLoadPlugin loaded: its users are counts on their thread's
// stripe, so they cost what the main program's code costs: a thread on a
// stripe of its own counts with a plain store and no fence, as a reader of
// VEKReaderStripes does (I5). The platform holds the module with its own
// loader reference until it is closable.
class VEKPlatformHold final : public VEKModuleHold {
 public:
  bool AddCall(VEKModulePin& iPin) noexcept override;
  // Inline, with Count: every object of a plugin's class and every death of
  // one counts here.
  void AddObject(VEKModulePin& iPin) noexcept override { Count(iPin, 1); }
  void Drop(VEKModulePin& iPin, long iUsers) noexcept override { Count(iPin, -iUsers); }

  // VEKLoadPlugin loaded the module (again): the platform holds iHandle, one
  // load more. False, with iHandle left to the caller, once it is unloading.
  bool TakeOver(void* iHandle) noexcept;
  // VEKUnloadPlugin, for one load; after the last, kUnloading: no new call is
  // let in, the registrations leave, and the module is closable once its
  // last user is gone (at once when there is none).
  void Unload(VEKModulePin& iPin) noexcept;
  VEKModuleState State() const noexcept { return _state.load(std::memory_order_acquire); }
  // The users left, once unloading (0 before the stripes are drained).
  long UsersLeft() const noexcept;

 private:
  // Counts iDelta users on this thread's stripe, then reads the state (I5):
  // true while loaded; otherwise the count is settled first.
  bool Count(VEKModulePin& iPin, long iDelta) noexcept {
    // Unload sets the state, runs the writer's barrier, then reads the
    // stripes.
    const std::size_t slot = VEKThisThreadSlot();
    std::atomic<std::int64_t>& mine = _stripes[slot % kVEKStripes].users;
    if ((slot & kVEKSharedStripe) == 0) {
      // Only this thread writes its stripe; Unload's barrier orders the
      // count before the check (VEKWriterBarrier). Release: a drop comes
      // after every use of the module's code and data by this thread.
      mine.store(mine.load(std::memory_order_relaxed) + iDelta, std::memory_order_release);
      VEKReaderBarrier();
      if (_state.load(std::memory_order_acquire) == VEKModuleState::kLoaded) return true;
    } else {
      mine.fetch_add(iDelta, std::memory_order_seq_cst);
      if (_state.load(std::memory_order_seq_cst) == VEKModuleState::kLoaded) return true;
    }
    Settle(iPin, slot % kVEKStripes);
    return false;
  }
  // Once unloading: what the stripe iStripe counted since it was last read
  // goes into the exact count, and the module becomes closable at zero.
  void Settle(VEKModulePin& iPin, std::size_t iStripe) noexcept;
  void BecomeClosable(VEKModulePin& iPin) noexcept;

  std::atomic<VEKModuleState> _state{VEKModuleState::kLoaded};
  void* _handle = nullptr;  // the platform's loader reference, under _mutex

  int _loads = 0;  // VEKLoadPlugin handles on the module, under _mutex

  // Users counted on the caller's stripe, written only by its owner (or with
  // read-modify-writes on a shared stripe), never reset. Once unloading, the
  // stripes are read into _exact under _mutex (settled: the part of a stripe
  // that _exact holds), so that the last user is known exactly. The counts
  // are 64-bit wherever long is not.
  struct alignas(64) Stripe {
    std::atomic<std::int64_t> users{0};
    std::int64_t settled = 0;  // under _mutex
  };
  Stripe _stripes[kVEKStripes];
  bool _drained = false;  // under _mutex: the stripes were read into _exact
  std::atomic<std::int64_t> _exact{0};  // written under _mutex
};

// A module opened with a raw dlopen: while it has users it is held with a
// loader reference of ours, so that the host's dlclose leaves it mapped
// until the last of them is given back.
class VEKLoaderHold final : public VEKModuleHold {
 public:
  bool AddCall(VEKModulePin& iPin) noexcept override;
  void AddObject(VEKModulePin& iPin) noexcept override;
  void Drop(VEKModulePin& iPin, long iUsers) noexcept override;

 private:
  bool AddUserTakingReference(VEKModulePin& iPin) noexcept;

  std::atomic<long> _users{0};
  void* _handle = nullptr;  // the loader reference held while there are users, under _mutex
};

#endif  // VEKSYSTEM_SRC_LIFETIME_VEKMODULEHOLD_H
