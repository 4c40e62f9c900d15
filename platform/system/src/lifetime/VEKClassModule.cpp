// The class-module API (VEKClassModule.h): what the class macros compile into
// a plugin so that every object of its classes holds the module's pin.
#include <VEKSystem/VEKClassModule.h>

#include <new>

#include <VEKSystem/VEKBaseUnknown.h>
#include <VEKSystem/internal/VEKOs.h>

#include "lifetime/VEKDeferredDrops.h"
#include "lifetime/VEKModulePin.h"
#include "object/VEKBaseObjectMemory.h"

namespace {

VEKModulePin* PinOf(VEKClassModule* iModule) noexcept {
  return reinterpret_cast<VEKModulePin*>(iModule);
}

}  // namespace

VEKClassModule* VEKClassModuleOf(const void* iAddress) noexcept {
  // The class keeps no reference: the table holds the record until the
  // module's instance has left, after which no code of the class runs.
  VEKModulePin* pin = nullptr;
  try {
    pin = VEKModulePin::ForCode(iAddress);
  } catch (const std::bad_alloc&) {
    return VEKClassModuleNoMemory();
  }
  if (pin != nullptr) pin->Unref();
  return reinterpret_cast<VEKClassModule*>(pin);
}

namespace {

// A block of a class of iPin's module, counted as one of its users. Apart
// from the entry points, so that a class that never leaves pays nothing of it.
__attribute__((noinline)) void* NewCounted(VEKModulePin* iPin, std::size_t iSize,
                                           const std::align_val_t* iAlignment) noexcept {
  void* const block = iAlignment != nullptr ? VEKBaseUnknown::operator new(iSize, *iAlignment)
                                            : VEKBaseUnknown::operator new(iSize);
  if (block == nullptr) return block;
  if (VEKPlatformHold* const held = iPin->PlatformHold()) {
    held->AddClassObject(*iPin, block);
  } else {
    iPin->AddObject();
    VEKNoteClassPinnedBlock(block, iPin);
  }
  return block;
}

__attribute__((noinline)) void DeleteCounted(VEKModulePin* iPin, void* iPointer,
                                             const std::align_val_t* iAlignment) noexcept {
  // Kept before the block is freed (a tail call), but given back only after
  // the caller, the class's operator delete, has returned (I2).
  if (VEKPlatformHold* const held = iPin->PlatformHold()) {
    // The note of the block goes with the user, in the scope of the Release.
    VEKThreadWords& thread = tVEKThreadWords;
    VEKReleaseScope* const scope = VEKReleaseScope::Innermost(thread);
    if (scope == nullptr || !scope->KeepClassObject(iPin, iPointer, thread.slot)) {
      held->ForgetClassBlock(VEKThisThreadSlot(), iPointer);
      VEKDeferToQuiescence(iPin);
    }
  } else {
    VEKForgetClassPinnedBlock(iPointer);
    VEKDeferDropInline(iPin);
  }
  if (iAlignment != nullptr)
    VEKBaseUnknown::operator delete(iPointer, *iAlignment);
  else
    VEKBaseUnknown::operator delete(iPointer);
}

}  // namespace

void* VEKClassModuleNew(VEKClassModule* iModule, std::size_t iSize) noexcept {
  if (iModule == nullptr) return VEKBaseUnknown::operator new(iSize);
  // The module could not be recorded: no object, as when no memory is given.
  if (iModule == VEKClassModuleNoMemory()) return VEKNoBaseObjectMemory();
  return NewCounted(PinOf(iModule), iSize, nullptr);
}

void* VEKClassModuleNewAligned(VEKClassModule* iModule, std::size_t iSize,
                               std::align_val_t iAlignment) noexcept {
  if (iModule == nullptr) return VEKBaseUnknown::operator new(iSize, iAlignment);
  if (iModule == VEKClassModuleNoMemory()) return VEKNoBaseObjectMemory();
  return NewCounted(PinOf(iModule), iSize, &iAlignment);
}

void VEKClassModuleDelete(VEKClassModule* iModule, void* iPointer) noexcept {
  if (iPointer == nullptr) return;
  if (iModule == nullptr) return VEKBaseUnknown::operator delete(iPointer);
  DeleteCounted(PinOf(iModule), iPointer, nullptr);
}

void VEKClassModuleDeleteAligned(VEKClassModule* iModule, void* iPointer,
                                 std::align_val_t iAlignment) noexcept {
  if (iPointer == nullptr) return;
  if (iModule == nullptr) return VEKBaseUnknown::operator delete(iPointer, iAlignment);
  DeleteCounted(PinOf(iModule), iPointer, &iAlignment);
}

void VEKClassModuleFinalising(const void* iAddress) noexcept {
  const VEKOsModule module = VEKOsModuleOf(iAddress);
  if (!module) return;
  if (VEKModulePin* pin = VEKModulePin::Find(module)) pin->Depart();
}
