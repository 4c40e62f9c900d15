/// @file
/// What the class macros (VEKMetaClass.h) compile into the module that
/// defines a class, so that every object of the class keeps that module
/// mapped, however it was made (a factory, a plain new in the plugin's own
/// code, an exported function) and however it dies (its last Release or a
/// plain delete). Not for direct use.
///
/// Threading: every function may be called from several threads at once.
#ifndef VEKSYSTEM_VEKCLASSMODULE_H
#define VEKSYSTEM_VEKCLASSMODULE_H

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>

#include <VEKSystem/VEKSystemExport.h>

/// The loaded instance of a module, as the platform counts its objects.
struct VEKClassModule;

/// What VEKClassModuleOf gives when the module could not be recorded (no
/// memory): not an answer to keep. The allocators below give null for it.
inline VEKClassModule* VEKClassModuleNoMemory() noexcept {
  return reinterpret_cast<VEKClassModule*>(std::uintptr_t{1});
}

/// The module holding iAddress (an address in the defining module's own
/// data); null for modules that never leave (the main program, the
/// platform, modules loaded before main); VEKClassModuleNoMemory() when
/// memory ran out.
VEKSYSTEM_EXPORT VEKClassModule* VEKClassModuleOf(const void* iAddress) noexcept;

/// A class's module as its allocator keeps it: found on the class's first
/// object and kept from then on, unless the lookup ran out of memory, which
/// is asked again for the next object. Constant-initialised and trivially
/// destructible, for a function-local static.
class VEKClassModuleCache {
 public:
  /// Knows no module yet.
  constexpr VEKClassModuleCache() noexcept = default;

  /// The module holding iAnchor (as VEKClassModuleOf gives it), looked up
  /// until a lookup had the memory it needed.
  VEKClassModule* Get(const void* iAnchor) noexcept {
    if (_known.load(std::memory_order_acquire)) return _module.load(std::memory_order_relaxed);
    VEKClassModule* const module = VEKClassModuleOf(iAnchor);
    if (module == VEKClassModuleNoMemory()) return module;
    // Threads that look it up at once find the same module.
    _module.store(module, std::memory_order_relaxed);
    _known.store(true, std::memory_order_release);
    return module;
  }

 private:
  std::atomic<VEKClassModule*> _module{nullptr};
  std::atomic<bool> _known{false};
};

/// The class-wide allocator of a class defined in iModule: the block of
/// VEKBaseUnknown's allocator (null when no memory is given), counted as one
/// object of iModule.
VEKSYSTEM_EXPORT void* VEKClassModuleNew(VEKClassModule* iModule, std::size_t iSize) noexcept;
/// The same for a class whose alignment exceeds the default one.
VEKSYSTEM_EXPORT void* VEKClassModuleNewAligned(VEKClassModule* iModule, std::size_t iSize,
                                                std::align_val_t iAlignment) noexcept;
/// Frees a block of VEKClassModuleNew and gives its count back; a module
/// whose last object this was is closed only once this thread has returned
/// out of its code (VEKPlugin.h says when), never while its code may still
/// run on this thread.
VEKSYSTEM_EXPORT void VEKClassModuleDelete(VEKClassModule* iModule, void* iPointer) noexcept;
/// Frees a block of VEKClassModuleNewAligned the same way.
VEKSYSTEM_EXPORT void VEKClassModuleDeleteAligned(VEKClassModule* iModule, void* iPointer,
                                                  std::align_val_t iAlignment) noexcept;

/// The module holding iAddress begins to finalise (its destructors run):
/// its registrations leave and no call of its code is let in any more.
VEKSYSTEM_EXPORT void VEKClassModuleFinalising(const void* iAddress) noexcept;

#endif  // VEKSYSTEM_VEKCLASSMODULE_H
