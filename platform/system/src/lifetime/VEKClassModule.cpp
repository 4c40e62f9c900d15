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

void* VEKClassModuleNew(VEKClassModule* iModule, std::size_t iSize) noexcept {
  // The module could not be recorded: no object, as when no memory is given.
  if (iModule == VEKClassModuleNoMemory()) return VEKNoBaseObjectMemory();
  void* block = VEKBaseUnknown::operator new(iSize);
  if (block != nullptr && iModule != nullptr) {
    PinOf(iModule)->AddObject();
    VEKNoteClassPinnedBlock(block, PinOf(iModule));
  }
  return block;
}

void* VEKClassModuleNewAligned(VEKClassModule* iModule, std::size_t iSize,
                               std::align_val_t iAlignment) noexcept {
  if (iModule == VEKClassModuleNoMemory()) return VEKNoBaseObjectMemory();
  void* block = VEKBaseUnknown::operator new(iSize, iAlignment);
  if (block != nullptr && iModule != nullptr) {
    PinOf(iModule)->AddObject();
    VEKNoteClassPinnedBlock(block, PinOf(iModule));
  }
  return block;
}

void VEKClassModuleDelete(VEKClassModule* iModule, void* iPointer) noexcept {
  if (iPointer == nullptr) return;
  if (iModule != nullptr) VEKForgetClassPinnedBlock(iPointer);
  VEKBaseUnknown::operator delete(iPointer);
  // The caller (the class's operator delete) returns into the module (I2).
  if (iModule != nullptr) VEKDeferDrop(PinOf(iModule));
}

void VEKClassModuleDeleteAligned(VEKClassModule* iModule, void* iPointer,
                                 std::align_val_t iAlignment) noexcept {
  if (iPointer == nullptr) return;
  if (iModule != nullptr) VEKForgetClassPinnedBlock(iPointer);
  VEKBaseUnknown::operator delete(iPointer, iAlignment);
  // The caller (the class's operator delete) returns into the module (I2).
  if (iModule != nullptr) VEKDeferDrop(PinOf(iModule));
}

void VEKClassModuleFinalising(const void* iAddress) noexcept {
  const VEKOsModule module = VEKOsModuleOf(iAddress);
  if (!module) return;
  if (VEKModulePin* pin = VEKModulePin::Find(module)) pin->Depart();
}
