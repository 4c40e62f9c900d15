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

#include "lifetime/VEKLifetimeThread.h"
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

// How many platform holds are unloading and not yet destroyed: read after
// every drop of a user (VEKPlatformHold::DropAt).
extern std::atomic<int> gVEKHoldsUnloading;

// A module VEKLoadPlugin loaded: its users are counts on their thread's
// stripe, so they cost what the main program's code costs: a thread on a
// stripe of its own counts with a plain store and no fence, as a reader of
// VEKReaderStripes does (I5). The platform holds the module with its own
// loader reference until it is closable.
class VEKPlatformHold final : public VEKModuleHold {
 public:
  VEKPlatformHold() noexcept = default;
  ~VEKPlatformHold() override;
  VEKPlatformHold(const VEKPlatformHold&) = delete;
  VEKPlatformHold& operator=(const VEKPlatformHold&) = delete;
  // The record whose users these are, set as it is made.
  void BelongsTo(VEKModulePin& iPin) noexcept { _pin = &iPin; }

  bool AddCall(VEKModulePin& iPin) noexcept override;
  // Inline: every object of a plugin's class and every death of
  // one counts here.
  void AddObject(VEKModulePin& iPin) noexcept override { AddAt(iPin, VEKThisThreadSlot()); }
  void Drop(VEKModulePin&, long iUsers) noexcept override { DropAt(iUsers, VEKThisThreadSlot()); }

  // One more object of a class of the module, in iBlock: counted, and noted
  // on this thread's stripe (a stripe of its own only), so that the
  // registered call that returns it need not count it again (IsClassBlock).
  void AddClassObject(VEKModulePin& iPin, const void* iBlock) noexcept {
    const std::size_t slot = VEKThisThreadSlot();
    AddAt(iPin, slot);
    if ((slot & kVEKSharedStripe) == 0) _stripes[slot].classBlock = iBlock;
  }
  // The death of such an object, iBlock freed, once its frames returned (I2).
  // iSlot: VEKThisThreadSlot().
  void DropClassObjectAt(const void* iBlock, std::size_t iSlot) noexcept {
    ForgetClassBlock(iSlot, iBlock);
    DropAt(1, iSlot);
  }
  // On iSlot, this thread's: whether iBlock is the block AddClassObject
  // noted last, forgetting it (freed), and a registered call of the module
  // starting, which forgets what an earlier one left noted.
  bool IsClassBlock(std::size_t iSlot, const void* iBlock) const noexcept {
    return (iSlot & kVEKSharedStripe) == 0 && _stripes[iSlot].classBlock == iBlock;
  }
  void ForgetClassBlock(std::size_t iSlot, const void* iBlock) noexcept {
    if ((iSlot & kVEKSharedStripe) == 0 && _stripes[iSlot].classBlock == iBlock)
      _stripes[iSlot].classBlock = nullptr;
  }
  void StartCall(std::size_t iSlot) noexcept {
    if ((iSlot & kVEKSharedStripe) == 0) _stripes[iSlot].classBlock = nullptr;
  }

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
  // One more user on this thread's stripe (iSlot: VEKThisThreadSlot()),
  // then the state is read (I5): true while loaded; otherwise the count is
  // settled first. The caller holds the module, so this hold lives on.
  bool AddAt(VEKModulePin& iPin, std::size_t iSlot) noexcept {
    std::atomic<std::int64_t>& mine = _stripes[iSlot % kVEKStripes].users;
    if ((iSlot & kVEKSharedStripe) == 0) {
      // Only this thread writes its stripe; Unload's barrier orders the
      // count before the check (VEKWriterBarrier).
      mine.store(mine.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
      VEKReaderBarrier();
      if (_state.load(std::memory_order_acquire) == VEKModuleState::kLoaded) return true;
    } else {
      mine.fetch_add(1, std::memory_order_seq_cst);
      if (_state.load(std::memory_order_seq_cst) == VEKModuleState::kLoaded) return true;
    }
    Settle(iPin, iSlot % kVEKStripes);
    return false;
  }
  // iUsers users leave. The last of them may let the module close and this
  // hold go at once, so after the count only a process-wide word is read
  // (I5): while no hold is unloading, nothing else is left to do; otherwise
  // DropWhileUnloading finds out, under a lock, whether this hold is still
  // there and settles.
  void DropAt(long iUsers, std::size_t iSlot) noexcept {
    std::atomic<std::int64_t>& mine = _stripes[iSlot % kVEKStripes].users;
    if ((iSlot & kVEKSharedStripe) == 0) {
      // Release: a drop comes after every use of the module by this thread.
      mine.store(mine.load(std::memory_order_relaxed) - iUsers, std::memory_order_release);
      VEKReaderBarrier();
      if (gVEKHoldsUnloading.load(std::memory_order_relaxed) == 0) return;
    } else {
      mine.fetch_sub(iUsers, std::memory_order_seq_cst);
      if (gVEKHoldsUnloading.load(std::memory_order_seq_cst) == 0) return;
    }
    DropWhileUnloading(this, iSlot % kVEKStripes);
  }
  // iHold, which may be gone by now: settled when it is still unloading.
  static void DropWhileUnloading(const VEKPlatformHold* iHold, std::size_t iStripe) noexcept;
  // Under _mutex: iStripe into the exact count once drained; true at zero.
  bool SettleLocked(std::size_t iStripe) noexcept;

  // Once unloading: what the stripe iStripe counted since it was last read
  // goes into the exact count, and the module becomes closable at zero.
  void Settle(VEKModulePin& iPin, std::size_t iStripe) noexcept;
  void BecomeClosable(VEKModulePin& iPin) noexcept;
  // From its first Unload until it is destroyed, the hold is listed among
  // the holds that are unloading (VEKPlatformHold.cpp).
  void ListAsUnloading() noexcept;
  bool _listed = false;     // under the list's lock
  std::size_t _seenAt = 0;  // its place in the table of those seen, when listed
  VEKPlatformHold* _nextUnloading = nullptr;

  VEKModulePin* _pin = nullptr;  // whose users these are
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
    // AddClassObject's note, read and written by the stripe's owner only.
    const void* classBlock = nullptr;
  };
  Stripe _stripes[kVEKStripes];
  bool _drained = false;                // under _mutex: the stripes were read into _exact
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
