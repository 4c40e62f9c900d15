/*
 * Gives base objects their lifetime and their answers to interface queries. An atomic reference
 * count deletes an object on its last Release, and a mutex-guarded list tracks the live ones. A
 * query first asks the meta object whether the object itself qualifies, and otherwise tries to
 * make an implementation for the late type. Weak references share one control block per object,
 * made on first demand and detached by the destructor. Allocation gives null instead of throwing,
 * and a per-thread tally lets a query tell lack of memory from a missing interface.
 */
#include <VEKSystem/VEKBaseUnknown.h>

#include <mutex>
#include <new>

#include <VEKSystem/VEKFatalError.h>
#include <VEKSystem/VEKMetaClass.h>
#include <VEKSystem/VEKSysWeakRef.h>

#include "VEKPlatformInternals.h"
#include "VEKWeakControl.h"

const IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_VEKBaseUnknown = {0x56454B00, 0x0001, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 0x01}};

namespace {

// While an object is being destroyed its count sits here, far from zero, so
// that references taken and dropped by its destructor cannot delete it again
// and a weak reference cannot revive it.
constexpr std::int32_t kDestroyingCount = 1 << 30;

std::atomic<unsigned> gAllocationFailureCountdown{0};

// Every live base object is on this list, for per-class counting.
std::mutex gLiveMutex;
// gLiveMutex guards this head and the objects' _livePrev and _liveNext links.
VEKBaseUnknown* gLiveHead = nullptr;
std::atomic<std::size_t> gLiveCount{0};

// Base-object allocations that gave null on this thread. A creation function
// can only answer null, so a query compares this before and after one to tell
// "nothing to make" from "no memory to make it". Written on failure only.
thread_local unsigned tFailedAllocations = 0;

}  // namespace

void VEKSetAllocationFailure(unsigned iNth) { gAllocationFailureCountdown.store(iNth); }

void* VEKBaseUnknown::operator new(std::size_t iSize) noexcept {
  unsigned pending = gAllocationFailureCountdown.load(std::memory_order_relaxed);
  // Each allocation claims one step, and a failed exchange reloads pending. With iNth 3, three
  // allocations see 3, 2 and 1: the third gives null, and the countdown then rests at 0, so later
  // ones go through.
  while (pending > 0 && !gAllocationFailureCountdown.compare_exchange_weak(pending, pending - 1)) {
  }
  void* memory = pending == 1 ? nullptr : ::operator new(iSize, std::nothrow);
  if (memory == nullptr) ++tFailedAllocations;
  return memory;
}

void VEKBaseUnknown::operator delete(void* iPointer) noexcept { ::operator delete(iPointer); }

VEKBaseUnknown::VEKBaseUnknown() noexcept
    : _refCount(1), _weakControl(nullptr), _impl(nullptr), _livePrev(nullptr), _liveNext(nullptr) {
  std::lock_guard<std::mutex> lock(gLiveMutex);
  _liveNext = gLiveHead;
  if (gLiveHead != nullptr) gLiveHead->_livePrev = this;
  gLiveHead = this;
  gLiveCount.fetch_add(1, std::memory_order_relaxed);
}

// A copy is an object of its own: it starts with a count of 1 and shares neither the source's weak
// references nor its implementation.
VEKBaseUnknown::VEKBaseUnknown(const VEKBaseUnknown&) noexcept : VEKBaseUnknown() {}

VEKBaseUnknown& VEKBaseUnknown::operator=(const VEKBaseUnknown&) noexcept { return *this; }

VEKBaseUnknown::~VEKBaseUnknown() {
  // Weak references may hold the control block longer than the object lives, so it is detached
  // before the object gives up its own hold on it.
  if (WeakControl* control = _weakControl.load(std::memory_order_acquire)) {
    control->Detach();
    control->Release();
  }
  // Done before gLiveMutex is taken: this Release may destroy the implementation, whose base
  // destructor locks the same non-recursive mutex.
  if (_impl != nullptr) _impl->Release();
  std::lock_guard<std::mutex> lock(gLiveMutex);
  if (_livePrev != nullptr) _livePrev->_liveNext = _liveNext;
  if (_liveNext != nullptr) _liveNext->_livePrev = _livePrev;
  if (gLiveHead == this) gLiveHead = _liveNext;
  gLiveCount.fetch_sub(1, std::memory_order_relaxed);
}

std::size_t VEKLiveObjects::Count() { return gLiveCount.load(std::memory_order_relaxed); }

std::size_t VEKLiveObjects::CountOfClass(const char* iClassName) {
  if (iClassName == nullptr) return 0;
  const std::string wanted = iClassName;
  std::lock_guard<std::mutex> lock(gLiveMutex);
  std::size_t count = 0;
  for (const VEKBaseUnknown* object = gLiveHead; object != nullptr; object = object->_liveNext)
    if (wanted == object->IsA()) ++count;
  return count;
}

VEKMetaClass* VEKBaseUnknown::MetaObject() {
  static VEKMetaClass* const meta_object =
      fct_RetrieveInterfaceMetaObject(IID_VEKBaseUnknown, "VEKBaseUnknown", nullptr, "VEKSystem");
  return meta_object;
}

const IID& VEKBaseUnknown::ClassId() { return MetaObject()->ClassId(); }
const char* VEKBaseUnknown::ClassName() { return MetaObject()->ClassName(); }

HRESULT VEKBaseUnknown::QueryInterfaceForLateType(const char* iLateType, const IID& iIID,
                                                  void** oPPV) {
  if (oPPV == nullptr) return E_INVALIDARG;
  *oPPV = nullptr;
  if (iIID == IID_IUnknown || GetMetaObject()->Implements(iIID)) {
    AddRef();
    *oPPV = static_cast<VEKBaseUnknown*>(this);
    return S_OK;
  }
  // A creation that ran out of memory answers E_OUTOFMEMORY, not "no such
  // interface": a base object it asked for gave null, or an allocation threw.
  const unsigned failedBefore = tFailedAllocations;
  try {
    if (IUnknown* made = VEKMakeImplementation(iLateType, iIID, this)) {
      *oPPV = made;
      return S_OK;
    }
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  // The tally is this thread's own: 4 before and 5 after means an allocation gave null during the
  // creation, 4 and 4 that there was nothing to make.
  return tFailedAllocations != failedBefore ? E_OUTOFMEMORY : E_NOINTERFACE;
}

HRESULT VEKBaseUnknown::QueryInterface(const IID& iIID, void** oPPV) {
  return QueryInterfaceForLateType(IsA(), iIID, oPPV);
}

HRESULT VEKBaseUnknown::QueryInterface(const char* iInterfaceName, void** oPPV) {
  if (oPPV == nullptr) return E_INVALIDARG;
  *oPPV = nullptr;
  const VEKMetaClass* meta = VEKFindMetaObject(iInterfaceName);
  if (meta == nullptr) return E_NOINTERFACE;
  return QueryInterface(meta->ClassId(), oPPV);
}

ULONG VEKBaseUnknown::AddRef() {
  return static_cast<ULONG>(_refCount.fetch_add(1, std::memory_order_relaxed) + 1);
}

ULONG VEKBaseUnknown::Release() {
  // The release half publishes this thread's writes to the object; the acquire half lets whichever
  // thread drops the last reference see them before it deletes.
  const std::int32_t previous = _refCount.fetch_sub(1, std::memory_order_acq_rel);
#ifndef NDEBUG
  if (previous <= 0) {
    VEKFatalError("AssertionFailed:reference count above zero", "Release of an object", "with no",
                  "reference left", __FILE__, __LINE__);
  }
#endif
  if (previous == 1) {
    _refCount.store(kDestroyingCount, std::memory_order_relaxed);
    delete this;
    return 0;
  }
  return static_cast<ULONG>(previous - 1);
}

bool VEKBaseUnknown::TryAddRef() noexcept {
  std::int32_t count = _refCount.load(std::memory_order_relaxed);
  // Zero is refused as well, because the last Release passes through it before it stores
  // kDestroyingCount. Stopping at half that value, 1 << 29, leaves room for the destructor's own
  // AddRef and Release calls to move the count around 1 << 30.
  while (count > 0 && count < kDestroyingCount / 2) {
    if (_refCount.compare_exchange_weak(count, count + 1, std::memory_order_acquire,
                                        std::memory_order_relaxed))
      return true;
  }
  return false;
}

HRESULT VEKBaseUnknown::GetTypeInfoCount(unsigned int*) { return E_NOTIMPL; }
HRESULT VEKBaseUnknown::GetTypeInfo(unsigned int, unsigned long, void**) { return E_NOTIMPL; }
HRESULT VEKBaseUnknown::GetIDsOfNames(const IID&, char**, unsigned int, unsigned long, long*) {
  return E_NOTIMPL;
}
HRESULT VEKBaseUnknown::Invoke(long, const IID&, unsigned long, unsigned short, void*, void*, void*,
                               unsigned int*) {
  return E_NOTIMPL;
}

VEKMetaClass* VEKBaseUnknown::GetMetaObject() const { return MetaObject(); }
const char* VEKBaseUnknown::IsA() const { return GetMetaObject()->ClassName(); }
int VEKBaseUnknown::IsAKindOf(const char* iClassName) const {
  return GetMetaObject()->IsAKindOf(iClassName);
}

VEKBaseUnknown* VEKBaseUnknown::GetImpl(int) const {
  return _impl != nullptr ? _impl : const_cast<VEKBaseUnknown*>(this);
}

void VEKBaseUnknown::SetImpl(VEKBaseUnknown* iImpl) {
  // GetImpl answers the object itself for null, so nothing is lost here, while a counted reference
  // to itself would keep the object alive forever.
  if (iImpl == this) iImpl = nullptr;
  // Taken before the old one is released, so that setting the same implementation again cannot
  // destroy it in between.
  if (iImpl != nullptr) iImpl->AddRef();
  VEKBaseUnknown* old = _impl;
  _impl = iImpl;
  if (old != nullptr) old->Release();
}

int VEKBaseUnknown::IsNull() const { return 0; }

int VEKBaseUnknown::IsEqual(const VEKBaseUnknown* iOther) const {
  // Compares implementations, not addresses: an object whose _impl is B equals B, provided B has
  // no _impl of its own.
  return iOther != nullptr && iOther->GetImpl() == GetImpl() ? 1 : 0;
}

HRESULT VEKBaseUnknown::ChangeComponentState(int, int, const void*) { return E_NOTIMPL; }

VEKBaseUnknown::WeakControl* VEKBaseUnknown::EnsureWeakControl() const noexcept {
  WeakControl* control = _weakControl.load(std::memory_order_acquire);
  if (control != nullptr) return control;
  auto* created = new (std::nothrow) WeakControl(const_cast<VEKBaseUnknown*>(this));
  if (created == nullptr) return nullptr;
  // When the exchange fails it writes the winner's pointer into control, so every caller ends up
  // with the one block that the destructor detaches.
  if (_weakControl.compare_exchange_strong(control, created, std::memory_order_acq_rel))
    return created;
  delete created;  // another thread won the race; use its control block
  return control;
}

VEKSysWeakRef* VEKBaseUnknown::GetComponentWeakRef() const {
  WeakControl* control = EnsureWeakControl();
  if (control == nullptr) return nullptr;
  // This hold is for the new weak reference, apart from the object's own, and is given back if
  // none could be made.
  control->AddRef();
  auto* weak = new VEKSysWeakRef(control);
  if (weak == nullptr) control->Release();
  return weak;
}
