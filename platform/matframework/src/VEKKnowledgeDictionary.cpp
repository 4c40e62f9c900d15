#include "VEKKnowledgeDictionary.h"

#include <VEKMatFramework/VEKMatFrameworkTestHooks.h>
#include <VEKSystem/internal/VEKLibraryTable.h>

namespace {
VEKLibraryTable<VEKKnowledgeDictionary> gInstance;
}  // namespace

VEKKnowledgeDictionary& VEKKnowledgeDictionary::Get() { return gInstance.Get(); }

void VEKKnowledgeDictionary::Leave() noexcept { gInstance.Leave(); }

VEKKnowledgeDictionary::Token VEKKnowledgeDictionary::Register(const char* iName, VEKIType* iType) {
  if (iType == nullptr) return 0;
  // A null name is replaced because std::string cannot be built from a null pointer.
  return _types.Add(iName != nullptr ? iName : "", VEKIType_var(iType));
}

void VEKKnowledgeDictionary::Unregister(Token iToken) {
  // The removed handle dies here, outside the table's lock.
  _types.Remove(iToken);
  gInstance.Released();  // may free this instance: nothing follows
}

VEKIType_var VEKKnowledgeDictionary::Retrieve(const std::string& iName) {
  // The hook is told before the lookup, so requests that find nothing are counted too.
  if (const VEKMatFrameworkTestHooks* hooks = VEKMatFrameworkTestHooksInForce())
    hooks->knowledgeTypeRequested();
  std::optional<VEKIType_var> found = _types.Find(iName);
  return found ? *found : VEKIType_var();
}
