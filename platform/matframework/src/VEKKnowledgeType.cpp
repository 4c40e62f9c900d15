/*
 * Implements a named type with an optional supertype; matching climbs the supertype chain.
 */
#include "VEKKnowledgeType.h"

VEK_IMPLEMENT_CLASS(VEKKnowledgeType, VEKIType, VEKClassKindImplementation, VEK_NULL_LATE_TYPE,
                    "VEKMatFramework")

VEKKnowledgeType::VEKKnowledgeType(const char* iName, VEKIType* iSupertype)
    : _name(iName), _supertype(iSupertype) {}

VEKKnowledgeType::~VEKKnowledgeType() = default;

VEKUnicodeString VEKKnowledgeType::GetName() const { return _name; }

VEKIType_var VEKKnowledgeType::GetSupertype() const { return _supertype; }

// With C under B under A, C.MatchesType(A) fails on C, then on B, and gives 1 at A.
// A.MatchesType(C) gives 0. A null handle matches nothing.
unsigned char VEKKnowledgeType::MatchesType(const VEKIType_var& iType) const {
  if (!iType) return 0;
  if (iType.Get() == this) return 1;
  return _supertype ? _supertype->MatchesType(iType) : 0;
}
