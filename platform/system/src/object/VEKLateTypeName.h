// Internal: late-type names interned by the platform. Every object of one
// late type (a VEKObject, or an object whose class name is its late type)
// refers to the one record of its name, which lives until the platform
// leaves, so that no object copies the name. The record also keeps which
// identifiers the interface dictionary held for the late type when it was
// last asked, stamped with the dictionary's generation: while the dictionary
// is unchanged, a query for an identifier the late type lacks is answered
// without the dictionary's lock or lookup.
//
// Threading: VEKInternLateType and every member may be called from several
// threads at once. What a record keeps is under a sequence lock: readers
// write nothing; a reader that reads a field a writer is changing reads
// that writer's release store with acquire, so it then sees the sequence
// changed and disregards what it read.
#ifndef VEKSYSTEM_SRC_VEKLATETYPENAME_H
#define VEKSYSTEM_SRC_VEKLATETYPENAME_H

#include <atomic>
#include <cstdint>
#include <cstring>
#include <string>

#include <VEKSystem/VEKGuid.h>

class IUnknown;
class VEKBaseUnknown;

class VEKLateTypeName {
 public:
  explicit VEKLateTypeName(std::string iText) : _text(std::move(iText)) {}
  VEKLateTypeName(const VEKLateTypeName&) = delete;
  VEKLateTypeName& operator=(const VEKLateTypeName&) = delete;

  const char* Text() const noexcept { return _text.c_str(); }
  const std::string& String() const noexcept { return _text; }

  /// What the kept answer tells of iIIDBit (VEKIdentifierBit) while the
  /// dictionary is at iGeneration.
  enum class Known { kLacks, kMayHold, kUnknown };
  Known Lookup(std::uint64_t iIIDBit, std::uint64_t iGeneration) const noexcept {
    const std::uint64_t before = _learnedAt.load(std::memory_order_acquire);
    if (before != iGeneration) return Known::kUnknown;
    const std::uint64_t bits = _bits.load(std::memory_order_acquire);
    if (_learnedAt.load(std::memory_order_relaxed) != before) return Known::kUnknown;
    return (bits & iIIDBit) == 0 ? Known::kLacks : Known::kMayHold;
  }

  /// Under the dictionary's shared lock at iGeneration: the entry kept for
  /// iIID (null for "none"), given through oEntry, or false when none is
  /// kept for iIID at iGeneration.
  bool FindKept(std::uint64_t iGeneration, const IID& iIID, const void** oEntry) const noexcept {
    const std::uint64_t before = _keptAt.load(std::memory_order_acquire);
    if (before != iGeneration) return false;
    const std::uint64_t low = _keptIID[0].load(std::memory_order_acquire);
    const std::uint64_t high = _keptIID[1].load(std::memory_order_acquire);
    const void* entry = _keptEntry.load(std::memory_order_acquire);
    if (_keptAt.load(std::memory_order_relaxed) != before) return false;
    std::uint64_t words[2];
    std::memcpy(words, &iIID, sizeof(words));
    if (words[0] != low || words[1] != high) return false;
    *oEntry = entry;
    return true;
  }

  /// Keeps iEntry, found in force for iIID at iGeneration under the
  /// dictionary's shared lock (it stays valid until the generation changes).
  void Keep(std::uint64_t iGeneration, const IID& iIID, const void* iEntry) const noexcept {
    std::uint64_t seen = _keptAt.load(std::memory_order_relaxed);
    if (seen == kBusy || !_keptAt.compare_exchange_strong(seen, kBusy, std::memory_order_acq_rel,
                                                          std::memory_order_relaxed))
      return;
    std::uint64_t words[2];
    std::memcpy(words, &iIID, sizeof(words));
    _keptIID[0].store(words[0], std::memory_order_release);
    _keptIID[1].store(words[1], std::memory_order_release);
    _keptEntry.store(iEntry, std::memory_order_release);
    _keptAt.store(iGeneration, std::memory_order_release);
  }

  /// Keeps iBits, the bits of every identifier the dictionary held for this
  /// late type at iGeneration. A thread that finds another one keeping its
  /// answer leaves it at that.
  void Learn(std::uint64_t iGeneration, std::uint64_t iBits) const noexcept {
    std::uint64_t seen = _learnedAt.load(std::memory_order_relaxed);
    if (seen == kBusy || !_learnedAt.compare_exchange_strong(seen, kBusy, std::memory_order_acq_rel,
                                                             std::memory_order_relaxed))
      return;
    _bits.store(iBits, std::memory_order_release);
    _learnedAt.store(iGeneration, std::memory_order_release);
  }

 private:
  static constexpr std::uint64_t kBusy = ~std::uint64_t{0};
  const std::string _text;
  mutable std::atomic<std::uint64_t> _learnedAt{0};  // 0: nothing kept
  mutable std::atomic<std::uint64_t> _bits{0};
  // The last entry found for this late type, with its identifier.
  mutable std::atomic<std::uint64_t> _keptAt{0};  // 0: nothing kept
  mutable std::atomic<std::uint64_t> _keptIID[2] = {};
  mutable std::atomic<const void*> _keptEntry{nullptr};
};

/// The record of iText (null stands for the empty name), made on its first
/// use. Throws std::bad_alloc when a new record cannot be made.
const VEKLateTypeName& VEKInternLateType(const char* iText);

/// The interface dictionary's generation now, without its lock; 0 (which
/// no record keeps) before the dictionary is built. (Defined with the
/// dictionary, VEKFillDictionary.cpp, as is the next one.)
std::uint64_t VEKDictionaryGenerationNow() noexcept;

/// True when the interface dictionary surely holds no implementation of
/// iIID (whose VEKIdentifierBit is iIIDBit) for iLateType now: learnt under
/// the dictionary's shared lock and kept in the record.
bool VEKDictionaryLearnLacks(const VEKLateTypeName& iLateType, std::uint64_t iIIDBit);

/// The same, answered from the record while the dictionary is unchanged.
inline bool VEKDictionarySurelyLacks(const VEKLateTypeName& iLateType, std::uint64_t iIIDBit) {
  switch (iLateType.Lookup(iIIDBit, VEKDictionaryGenerationNow())) {
    case VEKLateTypeName::Known::kLacks:
      return true;
    case VEKLateTypeName::Known::kMayHold:
      return false;
    case VEKLateTypeName::Known::kUnknown:
      break;
  }
  return VEKDictionaryLearnLacks(iLateType, iIIDBit);
}

/// VEKMakeImplementation (registry/VEKImplementationTable.h) for iLateType, whose
/// interned record iInterned is (or null), which keeps the entry found.
IUnknown* VEKMakeImplementation(const char* iLateType, const VEKLateTypeName* iInterned,
                                const IID& iIID, VEKBaseUnknown* iOwner);

/// The platform leaves: the records go.
void VEKLeaveLateTypeNames() noexcept;

#endif  // VEKSYSTEM_SRC_VEKLATETYPENAME_H
