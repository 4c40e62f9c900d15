#include <VEKSystem/VEKBaseUnknown.h>

#include <cstring>
#include <new>
#include <typeinfo>

#include <VEKSystem/VEKFatalError.h>
#include <VEKSystem/VEKMetaClass.h>
#include <VEKSystem/VEKSysWeakRef.h>
#include <VEKSystem/internal/VEKThreadStripe.h>

#include "lifetime/VEKDeferredDrops.h"
#include "lifetime/VEKModulePin.h"
#include "object/VEKBaseObjectMemory.h"
#include "object/VEKLateTypeName.h"
#include "object/VEKWeakControl.h"
#include "process/VEKTestKitSlot.h"
#include "registry/VEKIdentifierFilter.h"
#include "registry/VEKImplementationTable.h"
#include "trace/VEKSystemTrace.h"

const IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_VEKBaseUnknown = {0x56454B00, 0x0001, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 0x01}};

namespace {

// While an object is being destroyed its count sits here, far from zero, so
// that references taken and dropped by its destructor cannot delete it again
// and a weak reference cannot revive it.
constexpr std::int32_t kDestroyingCount = 1 << 30;
// Left in the count when the object is destroyed: a Release that finds it is
// one too many.
constexpr std::int32_t kDestroyedCount = -(1 << 30);

// Base objects alive, in all; striped so that threads making objects at once
// share no counter.
VEKStripedCount gLiveCount;

// Base-object allocations that gave null on this thread. A creation function
// can only answer null, so a query compares this before and after one to tell
// "nothing to make" from "no memory to make it". Written on failure only.
thread_local unsigned tFailedAllocations = 0;

// True when the test kit asks this allocation to fail.
bool AllocationShallFail() noexcept {
  const VEKSystemTestHooks* hooks = VEKTestHooks();
  return hooks != nullptr && hooks->allocationShallFail();
}

struct FreedBlock {
  void* pointer;
  std::align_val_t alignment;
  bool aligned;
};

void FreeNow(const FreedBlock& iBlock) noexcept {
  if (iBlock.pointer == nullptr) return;
  if (iBlock.aligned)
    ::operator delete(iBlock.pointer, iBlock.alignment);
  else
    ::operator delete(iBlock.pointer);
}

#ifndef NDEBUG
// Debug builds free a destroyed object's block only after a few dozen more
// have been freed, so that a Release one too many still finds the destroyed
// mark in the count instead of reading freed memory. The ring is lock-free
// and trivially destructible (no thread or exit-time cleanup that could
// outlive the library); the library's teardown frees what it still holds.
constexpr std::size_t kKeptBlocks = 64;
std::atomic<std::uintptr_t> gKeptBlocks[kKeptBlocks] = {};
std::atomic<std::size_t> gNextKept{0};

// A kept block of an over-aligned class carries its alignment in the low
// bits of its address, which such a block leaves free: bit 0 marks it and
// the bits above hold the alignment's shift. Ordinary blocks are aligned
// at least to two bytes, so bit 0 is clear for them.
constexpr std::uintptr_t kAlignedMark = 1;
constexpr std::uintptr_t kFreeLowBits = 2 * __STDCPP_DEFAULT_NEW_ALIGNMENT__ - 1;
static_assert(__STDCPP_DEFAULT_NEW_ALIGNMENT__ >= 2, "ordinary blocks leave bit 0 free");

std::uintptr_t Kept(const FreedBlock& iBlock) noexcept {
  const auto address = reinterpret_cast<std::uintptr_t>(iBlock.pointer);
  if (!iBlock.aligned) return address;
  if (static_cast<std::size_t>(iBlock.alignment) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__) return 0;
  const auto shift = static_cast<std::uintptr_t>(
      __builtin_ctzll(static_cast<unsigned long long>(iBlock.alignment)));
  const std::uintptr_t tag = (shift << 1) | kAlignedMark;
  return tag <= kFreeLowBits ? address | tag : 0;
}

FreedBlock FromKept(std::uintptr_t iKept) noexcept {
  if ((iKept & kAlignedMark) == 0)
    return FreedBlock{reinterpret_cast<void*>(iKept), std::align_val_t{}, false};
  const std::uintptr_t shift = (iKept & kFreeLowBits) >> 1;
  return FreedBlock{reinterpret_cast<void*>(iKept & ~kFreeLowBits),
                    static_cast<std::align_val_t>(std::size_t{1} << shift), true};
}

void FreeLater(const FreedBlock& iBlock) noexcept {
  const std::uintptr_t kept = Kept(iBlock);
  if (kept == 0) {  // an alignment that the address has no room to note
    FreeNow(iBlock);
    return;
  }
  const std::size_t slot = gNextKept.fetch_add(1, std::memory_order_relaxed) % kKeptBlocks;
  FreeNow(FromKept(gKeptBlocks[slot].exchange(kept, std::memory_order_acq_rel)));
}
#endif

void FreeBlock(void* iPointer, std::align_val_t iAlignment, bool iAligned) noexcept {
  if (iPointer == nullptr) return;
#ifndef NDEBUG
  FreeLater(FreedBlock{iPointer, iAlignment, iAligned});
#else
  FreeNow(FreedBlock{iPointer, iAlignment, iAligned});
#endif
}

}  // namespace

void VEKFreeKeptBlocks() noexcept {
#ifndef NDEBUG
  for (std::atomic<std::uintptr_t>& kept : gKeptBlocks)
    FreeNow(FromKept(kept.exchange(0, std::memory_order_acq_rel)));
#endif
}

namespace {

// Counts an allocation that gave null on this thread.
void* Counted(void* iMemory) noexcept {
  if (iMemory == nullptr) ++tFailedAllocations;
  return iMemory;
}

}  // namespace

void* VEKNoBaseObjectMemory() noexcept { return Counted(nullptr); }

void* VEKBaseUnknown::operator new(std::size_t iSize) noexcept {
  if (AllocationShallFail()) return Counted(nullptr);
  // The nothrow form's work without its extra call: the library's nothrow
  // operator new calls this one and catches the same exception.
  try {
    return ::operator new(iSize);
  } catch (const std::bad_alloc&) {
    return Counted(nullptr);
  }
}

void* VEKBaseUnknown::operator new(std::size_t iSize, std::align_val_t iAlignment) noexcept {
  if (AllocationShallFail()) return Counted(nullptr);
  try {
    return ::operator new(iSize, iAlignment);
  } catch (const std::bad_alloc&) {
    return Counted(nullptr);
  }
}

void VEKBaseUnknown::operator delete(void* iPointer) noexcept {
  FreeBlock(iPointer, std::align_val_t{}, false);
}

void VEKBaseUnknown::operator delete(void* iPointer, std::align_val_t iAlignment) noexcept {
  FreeBlock(iPointer, iAlignment, true);
}

VEKBaseUnknown::VEKBaseUnknown() noexcept
    : _refCount(1), _weakControl(nullptr), _impl(nullptr), _module(nullptr) {
  if (const VEKSystemTestHooks* hooks = VEKTestHooks()) hooks->objectBorn(this);
  // Last, so that its rare path (a stripe yet to be chosen, or a shared one)
  // is a tail call and the common one keeps no register.
  gLiveCount.Add(1);
}

VEKBaseUnknown::VEKBaseUnknown(const VEKBaseUnknown&) noexcept : VEKBaseUnknown() {}

VEKBaseUnknown& VEKBaseUnknown::operator=(const VEKBaseUnknown&) noexcept { return *this; }

namespace {

// What an object that was given a weak reference or a module pin does as it
// dies, apart from the destructor, so that the common death saves no
// registers for it. (A template, since the block's type is the object's own.)
template <class Control>
__attribute__((noinline)) void DetachWeakControl(Control* iControl, std::int32_t iCount) noexcept {
  // Only the last Release marks the object before its derived destructors
  // run; any other death leaves a window in which a weak reference could
  // hand out a half-destroyed object, so it cannot go on.
  if (iCount < kDestroyingCount / 2)
    VEKFatalError("AssertionFailed:object with weak references destroyed by its last Release",
                  "an object that handed out a weak reference", "was destroyed without",
                  "its last Release", __FILE__, __LINE__);
  iControl->Detach();
  iControl->Drop();
}

// The pin of the module whose registered code made the object: given back
// however the object dies (Release or a plain delete), at this thread's next
// quiescent point, since the module's code (a base destroyed after this one,
// the caller) may still be on the stack (lifetime/VEKDeferredDrops.h).
__attribute__((noinline)) void GiveUpModulePin(VEKModulePin* iModule) noexcept {
  const bool referenced = !iModule->PlatformLoaded();
  VEKDeferDrop(iModule);
  if (referenced) iModule->Unref();
}

}  // namespace

VEKBaseUnknown::~VEKBaseUnknown() {
  if (WeakControl* control = _weakControl.load(std::memory_order_acquire))
    DetachWeakControl(control, _refCount.load(std::memory_order_acquire));
  if (_impl != nullptr) _impl->Release();
  if (VEKModulePin* const module = _module.load(std::memory_order_acquire)) GiveUpModulePin(module);
  if (const VEKSystemTestHooks* hooks = VEKTestHooks()) hooks->objectDying(this);
  _refCount.store(kDestroyedCount, std::memory_order_relaxed);
  gLiveCount.Add(-1);
}

std::size_t VEKLiveObjectCount() noexcept {
  const long live = gLiveCount.Sum();
  return live > 0 ? static_cast<std::size_t>(live) : 0;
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
  const HRESULT result = QueryOwnChainFirst(iLateType, nullptr, iIID, oPPV);
  if (result == E_NOINTERFACE) VEKSystemTrace::LateTypeWithout(iLateType, iIID);
  return result;
}

// The part of every query that the class's own table answers, inline in each
// caller so that the common query keeps few registers: one probe of the
// table tells the object's own interfaces, the identity (IID_IUnknown,
// IID_VEKBaseUnknown) and the rest apart, and the dictionary's filter an
// identifier that no implementation was ever entered for.
__attribute__((always_inline)) inline VEKBaseUnknown::OwnAnswer VEKBaseUnknown::AnswerFromOwnClass(
    const VEKMetaClass& iMeta, bool iExtension, const IID& iIID, std::uint64_t iMix) noexcept {
  const VEKMetaClass::Answer answer = iMeta.AnswerFor(iIID, iMix);
  if (answer == VEKMetaClass::kAnswerOwn || (answer != VEKMetaClass::kAnswerNone && !iExtension))
    return OwnAnswer::kFound;
  if (iExtension) return OwnAnswer::kAskFurther;
  // Only a query for an interface the dictionary may hold goes on to it.
  if ((gVEKEnteredIdentifiers.load(std::memory_order_acquire) & VEKIdentifierBitOfMix(iMix)) == 0)
    return OwnAnswer::kNone;
  return OwnAnswer::kAskFurther;
}

// Inline in the common query, where the object, the identifier, the
// out-pointer and the meta-class already live across calls: only those are
// kept over the call for the dictionary's generation (the record is read
// again and the identifier's bit taken again after it), so the query needs
// no frame of its own for this.
__attribute__((always_inline)) inline bool VEKBaseUnknown::OwnLateTypeSurelyLacks(
    const VEKMetaClass& iMeta, const IID& iIID) const noexcept {
  if (iMeta._asLateType == nullptr) return false;
  const std::uint64_t generation = VEKDictionaryGenerationNow();
  return iMeta._asLateType->Lookup(VEKIdentifierBit(iIID), generation) ==
             VEKLateTypeName::Known::kLacks &&
         IsA() == iMeta.ClassName();
}

HRESULT VEKBaseUnknown::QueryOwnChainFirst(const char* iLateType, const VEKLateTypeName* iInterned,
                                           const IID& iIID, void** oPPV) {
  if (oPPV == nullptr) return E_INVALIDARG;
  *oPPV = nullptr;
  // The meta-class is built on the first query of its class, which can run
  // out of memory like a creation.
  const VEKMetaClass* meta;
  try {
    meta = GetMetaObject();
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  const std::uint64_t mix = VEKIdentifierMix(iIID);
  switch (AnswerFromOwnClass(*meta, _impl != nullptr, iIID, mix)) {
    case OwnAnswer::kFound:
      AddRef();
      *oPPV = static_cast<VEKBaseUnknown*>(this);
      return S_OK;
    case OwnAnswer::kNone:
      return E_NOINTERFACE;
    case OwnAnswer::kAskFurther:
      break;
  }
  return QueryBeyondOwnChain(iLateType, iInterned, meta, iIID, oPPV);
}

__attribute__((noinline)) HRESULT VEKBaseUnknown::QueryBeyondOwnChain(
    const char* iLateType, const VEKLateTypeName* iInterned, const VEKMetaClass* iMeta,
    const IID& iIID, void** oPPV) {
  // An extension keeps its owner's identity, as an aggregated object does:
  // the owner answers IID_IUnknown and every interface the extension lacks.
  if (_impl != nullptr) return _impl->QueryInterface(iIID, oPPV);
  // An object's own late type is its class name, whose record its
  // meta-class keeps (unless the class names itself otherwise).
  const char* lateType = iLateType;
  const VEKLateTypeName* interned = iInterned;
  if (lateType == nullptr) {
    lateType = IsA();
    if (lateType == iMeta->ClassName()) interned = iMeta->_asLateType;
  }
  try {
    // The late type's record tells, while the dictionary is unchanged, an
    // identifier the dictionary holds only for other late types.
    if (interned != nullptr && VEKDictionarySurelyLacks(*interned, VEKIdentifierBit(iIID)))
      return E_NOINTERFACE;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  // A creation that ran out of memory answers E_OUTOFMEMORY, not "no such
  // interface": a base object it asked for gave null, or an allocation threw.
  const unsigned failedBefore = tFailedAllocations;
  try {
    if (IUnknown* made = VEKMakeImplementation(lateType, interned, iIID, this)) {
      *oPPV = made;
      return S_OK;
    }
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  return tFailedAllocations != failedBefore ? E_OUTOFMEMORY : E_NOINTERFACE;
}

// The common query: the late type is the class name, asked only when the
// query reaches the dictionary. GetMetaObject is overridden by every class
// that has a meta-class of its own, so GCC's guess at the base's is a
// compare and a branch taken on nearly every query: it is left out here.
#if defined(__GNUC__) && !defined(__clang__)
#define VEK_NO_GUESSED_VIRTUAL_CALLS __attribute__((optimize("no-devirtualize-speculatively")))
#else
#define VEK_NO_GUESSED_VIRTUAL_CALLS
#endif
VEK_NO_GUESSED_VIRTUAL_CALLS HRESULT VEKBaseUnknown::QueryInterface(const IID& iIID, void** oPPV) {
  if (oPPV == nullptr) return E_INVALIDARG;
  *oPPV = nullptr;
  const VEKMetaClass* meta;
  try {
    meta = GetMetaObject();
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  const std::uint64_t mix = VEKIdentifierMix(iIID);
  switch (AnswerFromOwnClass(*meta, _impl != nullptr, iIID, mix)) {
    case OwnAnswer::kFound:
      AddRef();
      *oPPV = static_cast<VEKBaseUnknown*>(this);
      return S_OK;
    case OwnAnswer::kNone:
      return E_NOINTERFACE;
    case OwnAnswer::kAskFurther:
      break;
  }
  // The late type's record tells, while the dictionary is unchanged, an
  // identifier that the dictionary holds for other late types only. The
  // object's late type is its class name, whose record its meta-class keeps,
  // unless the class names itself otherwise.
  if (_impl == nullptr && OwnLateTypeSurelyLacks(*meta, iIID)) return E_NOINTERFACE;
  return QueryBeyondOwnChain(nullptr, nullptr, meta, iIID, oPPV);
}

namespace {

// The identifier named iName on iMeta's chain, or null.
const GUID* IdentifierOnChain(const VEKMetaClass* iMeta, const char* iName) {
  for (const VEKMetaClass* meta = iMeta; meta != nullptr; meta = meta->BaseMetaClass())
    if (std::strcmp(meta->ClassName(), iName) == 0) return &meta->ClassId();
  return nullptr;
}

}  // namespace

HRESULT VEKBaseUnknown::QueryInterface(const char* iInterfaceName, void** oPPV) {
  if (oPPV == nullptr) return E_INVALIDARG;
  *oPPV = nullptr;
  if (iInterfaceName == nullptr) return E_NOINTERFACE;
  // The name is first resolved on the object's own chain (and its owner's),
  // which exists as soon as the object asks for its meta-class, whatever
  // ran before; then among the meta-classes the process holds, which include
  // every interface entered in the dictionary.
  // Either meta-class may be built here, on first use, and run out of memory.
  const GUID* onChain = nullptr;
  const VEKMetaClass* meta = nullptr;
  try {
    onChain = IdentifierOnChain(GetMetaObject(), iInterfaceName);
    if (onChain == nullptr && _impl != nullptr)
      onChain = IdentifierOnChain(_impl->GetMetaObject(), iInterfaceName);
    if (onChain == nullptr) meta = VEKFindMetaObject(iInterfaceName);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  if (onChain != nullptr) return QueryInterface(*onChain, oPPV);
  if (meta == nullptr) return E_NOINTERFACE;
  return QueryInterface(meta->ClassId(), oPPV);
}

ULONG VEKBaseUnknown::AddRef() {
  return static_cast<ULONG>(_refCount.fetch_add(1, std::memory_order_relaxed) + 1);
}

namespace {

// The users iObject's death gives up are given back once the deletion has
// returned into Release, unless Release returns into their module (iCaller).
// Apart from Release, so that a death that needs no scope saves no frame
// for it.
__attribute__((noinline)) void DeleteInReleaseScope(VEKBaseUnknown* iObject,
                                                    const void* iCaller) noexcept {
  const VEKReleaseScope scope(iCaller);
  delete iObject;
}

}  // namespace

ULONG VEKBaseUnknown::Release() {
  // The only reference, with no weak reference that could take another:
  // no other thread may use the count now, so the last Release needs no
  // locked instruction. The acquire loads see every earlier Release of the
  // other threads (their release), before the object is destroyed.
  const bool alone = _refCount.load(std::memory_order_acquire) == 1 &&
                     _weakControl.load(std::memory_order_acquire) == nullptr;
  const std::int32_t previous = alone ? 1 : _refCount.fetch_sub(1, std::memory_order_acq_rel);
  if (previous <= 0) {
    VEKFatalError("AssertionFailed:reference count above zero", "Release of an object", "with no",
                  "reference left", __FILE__, __LINE__);
  }
  if (previous == 1) {
    _refCount.store(kDestroyingCount, std::memory_order_relaxed);
    // A plain base object (no derived destructor or class allocator, which
    // may be a module's code) with no module pin, no implementing object to
    // release and no weak block to detach gives up no module's user: it needs
    // no scope. The type is told by the address of its type_info; where two
    // copies exist the answer is only a needless scope.
    if (alone && &typeid(*this) == &typeid(VEKBaseUnknown) && _impl == nullptr &&
        _module.load(std::memory_order_acquire) == nullptr) {
      this->VEKBaseUnknown::~VEKBaseUnknown();
      VEKBaseUnknown::operator delete(this);
    } else {
      DeleteInReleaseScope(this, __builtin_return_address(0));
    }
    // A module whose last user that was is closed now: no thread runs its
    // code (I3), and the platform stays mapped under this frame (I4).
    VEKCloseQueuedModulesInsideRelease();
    return 0;
  }
  return static_cast<ULONG>(previous - 1);
}

void VEKBaseUnknown::KeepModule(VEKModulePin* iPin) noexcept {
  if (iPin == nullptr || _module.load(std::memory_order_acquire) != nullptr) return;
  // An object of a class the module defines is pinned by its class already.
  if (VEKIsClassPinnedBlock(this, iPin)) return;
  // The record of a module the platform holds lives until the module closes,
  // which this object's count delays: it needs no reference of its own.
  const bool referenced = !iPin->PlatformLoaded();
  iPin->AddObject();
  if (referenced) iPin->Ref();
  VEKModulePin* none = nullptr;
  if (!_module.compare_exchange_strong(none, iPin, std::memory_order_acq_rel)) {
    iPin->DropUsers(1);
    if (referenced) iPin->Unref();
  }
}

bool VEKBaseUnknown::TryAddRef() noexcept {
  std::int32_t count = _refCount.load(std::memory_order_relaxed);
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
  // The identity of an extension whose owner is itself an extension is the
  // root of the chain, which SetImpl keeps free of loops.
  const VEKBaseUnknown* root = this;
  while (root->_impl != nullptr) root = root->_impl;
  return const_cast<VEKBaseUnknown*>(root);
}

void VEKBaseUnknown::SetImpl(VEKBaseUnknown* iImpl) {
  if (iImpl == this) iImpl = nullptr;
  // A loop of implementing objects would send every query round it for ever
  // and keep its objects alive for good.
  for (const VEKBaseUnknown* link = iImpl; link != nullptr; link = link->_impl)
    if (link == this)
      VEKFatalError("AssertionFailed:SetImpl makes no cycle", "the implementing object",
                    "is an extension of", "this object", __FILE__, __LINE__);
  if (iImpl != nullptr) iImpl->AddRef();
  VEKBaseUnknown* old = _impl;
  _impl = iImpl;
  if (old != nullptr) old->Release();
}

int VEKBaseUnknown::IsNull() const { return 0; }

int VEKBaseUnknown::IsEqual(const VEKBaseUnknown* iOther) const {
  return iOther != nullptr && iOther->GetImpl() == GetImpl() ? 1 : 0;
}

HRESULT VEKBaseUnknown::ChangeComponentState(int, int, const void*) { return E_NOTIMPL; }

VEKBaseUnknown::WeakControl* VEKBaseUnknown::EnsureWeakControl() const noexcept {
  WeakControl* control = _weakControl.load(std::memory_order_acquire);
  if (control != nullptr) return control;
  auto* created = new (std::nothrow) WeakControl(const_cast<VEKBaseUnknown*>(this));
  if (created == nullptr) return nullptr;
  if (_weakControl.compare_exchange_strong(control, created, std::memory_order_acq_rel))
    return created;
  delete created;  // another thread won the race; use its control block
  return control;
}

VEKSysWeakRef* VEKBaseUnknown::GetComponentWeakRef() const {
  // A weak reference counts as one allocation for the test kit, as the
  // object it once was did.
  if (AllocationShallFail()) {
    ++tFailedAllocations;
    return nullptr;
  }
  WeakControl* control = EnsureWeakControl();
  if (control == nullptr) return nullptr;
  control->Hold();
  VEKCountWeakReference(1);
  return control;
}

void VEKCountWeakReference(int iChange) noexcept {
  gLiveCount.Add(iChange);
  if (const VEKSystemTestHooks* hooks = VEKTestHooks()) hooks->weakReferences(iChange);
}
