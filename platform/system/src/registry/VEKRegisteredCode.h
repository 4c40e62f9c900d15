// Internal: a registered piece of code as the platform's registration tables
// hold it (the implementation dictionary, the component factories), with the
// gate its calls pass, and how a registration leaves its table.
//
// Threading: the tables are VEKRegistrationStacks, safe from several threads
// at once. VEKRetire may run while other threads call the code it retires:
// it waits until the last of those calls has left.
#ifndef VEKSYSTEM_SRC_VEKREGISTEREDCODE_H
#define VEKSYSTEM_SRC_VEKREGISTEREDCODE_H

#include <optional>
#include <string>
#include <utility>

#include <VEKSystem/internal/VEKLibraryTable.h>

#include "lifetime/VEKRegistrationGate.h"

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

// How a fatal error names a registration: a component factory by its name
// (an implementation by its key, VEKImplementationTable.h).
inline std::string VEKRegistrationName(const std::string& iComponent) {
  return "component factory " + iComponent;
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

#endif  // VEKSYSTEM_SRC_VEKREGISTEREDCODE_H
