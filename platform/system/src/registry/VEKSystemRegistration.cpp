/*
 * Adds component factories, implementations and catalog texts to the process tables and takes them
 * out again. Each registration returns a token, which is what the matching unregister function
 * needs; the Scoped guards keep that token and unregister in their destructor. Every entry also
 * records the address of the code that registered it, which ties it to that code's module.
 * Factories and implementations leave through VEKRetire, while catalog texts are removed from
 * their table directly.
 */
#include <VEKSystem/VEKSystemRegistration.h>

#include <memory>
#include <string>
#include <utility>

#include "catalogs/VEKCatalogTextTable.h"
#include "lifetime/VEKModulePin.h"
#include "registry/VEKComponentTable.h"
#include "registry/VEKImplementationTable.h"
#include "registry/VEKRegisteredCode.h"

namespace VEKSystemRegistration {

namespace {

// The registering code is the caller of the public entry point (or of a
// guard's constructor): its module is what a factory's call holds open.
Token AddComponentFactory(const void* iCaller, const char* iName, ObjectFactory iFactory) {
  // A null name is filed under the empty string, because a std::string must not be built from
  // null. The entry is shared, so whoever still holds it keeps the factory alive after the table
  // lets go.
  return VEKComponents().Add(
      iName != nullptr ? iName : "",
      std::make_shared<const VEKComponentEntry>(iCaller, std::move(iFactory)));
}

Token AddImplementation(const void* iCaller, const char* iLateType, const IID& iIID,
                        ObjectFactory iFactory) {
  // The lambda keeps its own copy of iIID, since it runs long after the caller's reference may
  // have ended.
  return VEKAddImplementation(
      VEKImplementationKey{iLateType != nullptr ? iLateType : "", iIID},
      std::make_shared<const VEKImplementationEntry>(
          iCaller, [factory = std::move(iFactory), iIID](VEKBaseUnknown* iOwner) -> IUnknown* {
            // Calling an empty std::function would throw; an implementation registered without a
            // factory answers null instead.
            if (!factory) return nullptr;
            // The made object is an extension of the queried one, as a
            // creation function's object is (ToCreateBOA).
            VEKBaseUnknown* made = factory();
            // The owner is set before the interface is taken from the object. Without an owner the
            // object stays on its own.
            if (made != nullptr && iOwner != nullptr) made->SetImpl(iOwner);
            return VEKExchangeForInterface(made, iIID);
          }));
}

}  // namespace

Token RegisterComponentFactory(const char* iName, ObjectFactory iFactory) {
  // Read here and not in the helper: level 0 is the address this function returns to, which lies
  // in the registering code. Inside AddComponentFactory it could be an address of this library.
  return AddComponentFactory(__builtin_return_address(0), iName, std::move(iFactory));
}

void UnregisterComponentFactory(Token iToken) { VEKRetire(VEKComponentStore(), iToken); }

ScopedComponentFactory::ScopedComponentFactory(const char* iName, ObjectFactory iFactory)
    : _token(AddComponentFactory(__builtin_return_address(0), iName, std::move(iFactory))) {}
ScopedComponentFactory::~ScopedComponentFactory() { UnregisterComponentFactory(_token); }

Token RegisterImplementation(const char* iLateType, const IID& iIID, ObjectFactory iFactory) {
  return AddImplementation(__builtin_return_address(0), iLateType, iIID, std::move(iFactory));
}

void UnregisterImplementation(Token iToken) { VEKRetire(VEKImplementationStore(), iToken); }

ScopedImplementation::ScopedImplementation(const char* iLateType, const IID& iIID,
                                           ObjectFactory iFactory)
    : _token(AddImplementation(__builtin_return_address(0), iLateType, iIID, std::move(iFactory))) {
}
ScopedImplementation::~ScopedImplementation() { UnregisterImplementation(_token); }

namespace {

Token AddCatalogText(const void* iCaller, const char* iCatalog, const char* iKey,
                     const char* iText) {
  // The key is the pair of catalog and key, so the same key may stand in several catalogs. Null
  // parts become empty strings.
  return VEKCatalogTexts().Add(
      std::make_pair(std::string(iCatalog != nullptr ? iCatalog : ""),
                     std::string(iKey != nullptr ? iKey : "")),
      std::make_unique<VEKCatalogTextEntry>(iCaller, iText != nullptr ? iText : ""));
}

}  // namespace

Token RegisterCatalogText(const char* iCatalog, const char* iKey, const char* iText) {
  return AddCatalogText(__builtin_return_address(0), iCatalog, iKey, iText);
}

// The token is removed first and the store is told afterwards, the same order as in
// VEKRetireCatalogTextsOf.
void UnregisterCatalogText(Token iToken) {
  VEKCatalogTexts().Remove(iToken);
  VEKCatalogTextStore().Released();
}

ScopedCatalogText::ScopedCatalogText(const char* iCatalog, const char* iKey, const char* iText)
    : _token(AddCatalogText(__builtin_return_address(0), iCatalog, iKey, iText)) {}
ScopedCatalogText::~ScopedCatalogText() { UnregisterCatalogText(_token); }

}  // namespace VEKSystemRegistration

// iRegistrar is only used to find the module pin of the registering code; the destructor gives
// that pin's reference back.
VEKCatalogTextEntry::VEKCatalogTextEntry(const void* iRegistrar, std::string iText)
    : text(std::move(iText)), module(VEKModulePin::ForCode(iRegistrar)) {}

VEKCatalogTextEntry::~VEKCatalogTextEntry() {
  if (module != nullptr) module->Unref();
}

// Drops the texts whose pin is iModule, compared by address. Find may give no table, and then
// there is nothing to remove.
void VEKRetireCatalogTextsOf(const VEKModulePin* iModule) noexcept {
  if (VEKCatalogTextTable* texts = VEKCatalogTextStore().Find())
    texts->RemoveIf([iModule](const auto& iEntry) { return iEntry && iEntry->module == iModule; });
  VEKCatalogTextStore().Released();
}
