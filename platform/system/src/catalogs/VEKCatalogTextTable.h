// Internal: the catalog texts registered in-process, by (catalog, key), each
// with the module that registered it. Built on first use and freed when the
// library leaves once it is empty (VEKLibraryTable).
//
// Threading: safe from several threads at once; a lookup takes the table's
// shared side only (VEKRegistrationStack).
#ifndef VEKSYSTEM_SRC_VEKCATALOGTEXTTABLE_H
#define VEKSYSTEM_SRC_VEKCATALOGTEXTTABLE_H

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include <VEKSystem/internal/VEKLibraryTable.h>
#include <VEKSystem/internal/VEKRegistrationStack.h>

class VEKModulePin;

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

VEKLibraryTable<VEKCatalogTextTable>& VEKCatalogTextStore();
inline VEKCatalogTextTable& VEKCatalogTexts() { return VEKCatalogTextStore().Get(); }
// The catalog texts registered in-process and the cache of catalogs read.
void VEKLeaveCatalogTables() noexcept;
// Takes every catalog text that iModule's code registered out of the table;
// needs no memory.
void VEKRetireCatalogTextsOf(const VEKModulePin* iModule) noexcept;

#endif  // VEKSYSTEM_SRC_VEKCATALOGTEXTTABLE_H
