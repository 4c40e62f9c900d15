/*
 * Lets callers create knowledge types and enter them in the shared dictionary, either by token or
 * through a scope guard. Creating a type does not register it.
 */
#include <VEKMatFramework/VEKMatFrameworkRegistration.h>

#include "VEKKnowledgeDictionary.h"
#include "VEKKnowledgeType.h"

namespace VEKMatFrameworkRegistration {

VEKIType* CreateKnowledgeType(const char* iName, VEKIType* iSupertype) {
  // The class-wide allocator gives null instead of throwing.
  return new VEKKnowledgeType(iName, iSupertype);
}

Token RegisterKnowledgeType(const char* iName, VEKIType* iType) {
  return VEKKnowledgeDictionary::Get().Register(iName, iType);
}

void UnregisterKnowledgeType(Token iToken) { VEKKnowledgeDictionary::Get().Unregister(iToken); }

ScopedKnowledgeType::ScopedKnowledgeType(const char* iName, VEKIType* iType)
    : _token(RegisterKnowledgeType(iName, iType)) {}
// If registration gave token 0, for a null type say, this removes nothing.
ScopedKnowledgeType::~ScopedKnowledgeType() { UnregisterKnowledgeType(_token); }

}  // namespace VEKMatFrameworkRegistration
