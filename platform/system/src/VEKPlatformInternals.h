// Internal: the process-wide tables and controls of the platform shared by the
// sources of VEKSystem. Each table is built on first use, so that other
// libraries' static initialisation may already use it, and freed when the
// library leaves once it is empty (VEKLibraryTable), so that other libraries'
// exit-time destructors may still remove registrations.
#ifndef VEKSYSTEM_SRC_VEKPLATFORMINTERNALS_H
#define VEKSYSTEM_SRC_VEKPLATFORMINTERNALS_H

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <VEKSystem/VEKBaseUnknown.h>
#include <VEKSystem/VEKGuid.h>

#include <VEKSystem/VEKLibraryTable.h>
#include <VEKSystem/VEKRegistrationStack.h>
#include <VEKSystem/VEKSystemTestHooks.h>

#include "lifetime/VEKRegistrationGate.h"

class VEKMetaClass;

// Makes the implementation of an interface for the queried object; gives the
// interface with one reference, or null.
using VEKImplementationMaker = std::function<IUnknown*(VEKBaseUnknown* iOwner)>;

struct VEKImplementationKey {
  std::string lateType;
  GUID iid;
};

// Orders by late type, then identifier; also compares with a (name, iid)
// pair so that a lookup needs no string copy.
struct VEKImplementationKeyLess {
  using is_transparent = void;
  using Probe = std::pair<const char*, const GUID*>;
  static int Compare(const char* a, const GUID& ga, const char* b, const GUID& gb) {
    const int byName = std::strcmp(a, b);
    if (byName != 0) return byName;
    return std::memcmp(&ga, &gb, sizeof(GUID));
  }
  bool operator()(const VEKImplementationKey& a, const VEKImplementationKey& b) const {
    return Compare(a.lateType.c_str(), a.iid, b.lateType.c_str(), b.iid) < 0;
  }
  bool operator()(const VEKImplementationKey& a, const Probe& b) const {
    return Compare(a.lateType.c_str(), a.iid, b.first, *b.second) < 0;
  }
  bool operator()(const Probe& a, const VEKImplementationKey& b) const {
    return Compare(a.first, *a.second, b.lateType.c_str(), b.iid) < 0;
  }
};

// A registered piece of code with the gate its calls pass (see
// VEKRegistrationGate.h). Shared: a lookup copies the entry out of its table.
// The code (and what it captured) is destroyed when the entry is retired, not
// with the last copy: its destructor may be the plugin's code, and a copy can
// outlive the plugin.
template <class Function>
struct VEKRegisteredCode {
  // iCode: the code itself, or an address inside the module that registered it.
  VEKRegisteredCode(const void* iCode, Function iCall) : gate(iCode), call(std::move(iCall)) {}

  // Refuses new calls, waits for those in flight, then destroys the code.
  void Retire() const noexcept {
    gate.Retire();
    call.reset();
  }

  mutable VEKRegistrationGate gate;
  // Read only by a call that passed the gate.
  mutable std::optional<Function> call;
};

using VEKImplementationEntry = VEKRegisteredCode<VEKImplementationMaker>;
using VEKComponentEntry = VEKRegisteredCode<std::function<VEKBaseUnknown*()>>;
using VEKImplementationTable =
    VEKRegistrationStack<VEKImplementationKey, std::shared_ptr<const VEKImplementationEntry>,
                         VEKImplementationKeyLess>;
using VEKComponentTable =
    VEKRegistrationStack<std::string, std::shared_ptr<const VEKComponentEntry>>;

// How a fatal error names a registration.
inline std::string VEKRegistrationName(const std::string& iComponent) {
  return "component factory " + iComponent;
}
inline std::string VEKRegistrationName(const VEKImplementationKey& iKey) {
  return "implementation for late type " + iKey.lateType;
}

// Reports a registration removed from inside its own call on the same
// thread, which would wait for itself for ever.
[[noreturn]] void VEKReportSelfRemoval(const std::string& iName) noexcept;

// Takes the registration of iToken out of its table and waits until no call
// of it is running; nothing for an unknown token. A table whose library has
// left is freed once this empties it.
template <class Table>
void VEKRetire(VEKLibraryTable<Table>& iStore, typename Table::Token iToken) {
  typename Table::KeyType key;
  if (const auto entry = iStore.Get().Remove(iToken, &key)) {
    if (*entry) {
      if ((*entry)->gate.EnteredByThisThread()) VEKReportSelfRemoval(VEKRegistrationName(key));
      (*entry)->Retire();
    }
  }
  iStore.Released();
}
// Orders (catalog, key) pairs; also compares with a pair of views, so that a
// lookup copies neither string.
struct VEKCatalogTextKeyLess {
  using is_transparent = void;
  using Probe = std::pair<std::string_view, std::string_view>;
  static Probe View(const std::pair<std::string, std::string>& iKey) noexcept {
    return {iKey.first, iKey.second};
  }
  static const Probe& View(const Probe& iProbe) noexcept { return iProbe; }
  template <class A, class B>
  bool operator()(const A& a, const B& b) const noexcept {
    return View(a) < View(b);
  }
};
// A text registered in-process with the module that registered it (null for
// code that never leaves), so that the text leaves with that module's
// instance like its other registrations.
struct VEKCatalogTextEntry {
  // Throws std::bad_alloc when the registering module cannot be recorded.
  VEKCatalogTextEntry(const void* iRegistrar, std::string iText);
  ~VEKCatalogTextEntry();
  VEKCatalogTextEntry(const VEKCatalogTextEntry&) = delete;
  VEKCatalogTextEntry& operator=(const VEKCatalogTextEntry&) = delete;

  const std::string text;
  VEKModulePin* const module;  // a reference, or null
};
using VEKCatalogTextTable =
    VEKRegistrationStack<std::pair<std::string, std::string>, std::unique_ptr<VEKCatalogTextEntry>,
                         VEKCatalogTextKeyLess>;

VEKLibraryTable<VEKImplementationTable>& VEKImplementationStore();
VEKLibraryTable<VEKComponentTable>& VEKComponentStore();
inline VEKImplementationTable& VEKImplementations() { return VEKImplementationStore().Get(); }
inline VEKComponentTable& VEKComponents() { return VEKComponentStore().Get(); }

// Frees what the platform's tables hold as the library leaves (see
// VEKLibraryTable): each source lets its own tables go.
void VEKLeaveImplementationTables() noexcept;
void VEKLeaveComponentTables() noexcept;
void VEKLeaveMetaClassTable() noexcept;
// Every meta-class of the table, by class name (VEKRegistrationListing.h).
std::vector<VEKMetaClass*> VEKCopyMetaClasses();
// Frees the blocks of destroyed objects that debug builds keep aside.
void VEKFreeKeptBlocks() noexcept;
VEKLibraryTable<VEKCatalogTextTable>& VEKCatalogTextStore();
inline VEKCatalogTextTable& VEKCatalogTexts() { return VEKCatalogTextStore().Get(); }
// The catalog texts registered in-process and the cache of catalogs read.
void VEKLeaveCatalogTables() noexcept;
// Takes every catalog text that iModule's code registered out of the table;
// needs no memory.
void VEKRetireCatalogTextsOf(const VEKModulePin* iModule) noexcept;

// Enters an implementation in the dictionary (VEKImplementations): its token.
VEKImplementationTable::Token VEKAddImplementation(
    VEKImplementationKey iKey, std::shared_ptr<const VEKImplementationEntry> iEntry);
// One of 64 bits for iIID, for sets of identifiers that answer "surely not
// there" without a lookup.
inline std::uint64_t VEKIdentifierBit(const IID& iIID) noexcept {
  static_assert(sizeof(IID) == 16, "an identifier is four 32-bit words");
  std::uint32_t words[4];
  std::memcpy(words, &iIID, sizeof(words));
  const std::uint32_t mixed = (words[0] ^ words[1] ^ words[2] ^ words[3]) * 0x9E3779B1u;
  return std::uint64_t{1} << (mixed >> 26);
}

// The bits of every identifier ever entered in the dictionary, never cleared.
extern std::atomic<std::uint64_t> gVEKEnteredIdentifiers;

// False when no implementation of iIID was ever entered, so that a query
// that misses needs no lookup (nor the table's lock); true when one may be
// there.
inline bool VEKDictionaryMayHold(const IID& iIID) noexcept {
  return (gVEKEnteredIdentifiers.load(std::memory_order_acquire) & VEKIdentifierBit(iIID)) != 0;
}

// Finds and runs the implementation of iIID for iLateType on iOwner: the
// interface with one reference, or null.
IUnknown* VEKMakeImplementation(const char* iLateType, const IID& iIID, VEKBaseUnknown* iOwner);

// A base-object allocation that gives no memory: null, counted as such on
// this thread so that the query that made the object answers E_OUTOFMEMORY.
void* VEKNoBaseObjectMemory() noexcept;

// Gives iObject's interface iIID through its own query, then drops the
// reference the caller had on iObject: the interface or null. Throws
// std::bad_alloc when that query ran out of memory, so that the query that
// made iObject answers E_OUTOFMEMORY, not "no such interface".
IUnknown* VEKExchangeForInterface(VEKBaseUnknown* iObject, const IID& iIID);

// The test kit's slot (VEKSystemTestHooks.h): a weak reference, null unless
// the test kit library was loaded with the platform.
extern "C" __attribute__((weak, visibility("default")))
VEKSystemTestHooksSlot VEKSystemTestKitHooks;
// The test kit's hooks, null unless it is loaded and installed them.
inline const VEKSystemTestHooks* VEKTestHooks() noexcept {
  VEKSystemTestHooksSlot* const slot = &VEKSystemTestKitHooks;
  return slot != nullptr ? slot->load(std::memory_order_acquire) : nullptr;
}

#endif  // VEKSYSTEM_SRC_VEKPLATFORMINTERNALS_H
