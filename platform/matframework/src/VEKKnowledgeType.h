// Internal: the knowledge types that VEKMatFrameworkRegistration::CreateKnowledgeType
// makes. Name and supertype are fixed at construction, so an instance may be
// shared between threads.
#ifndef VEKMATFRAMEWORK_SRC_VEKKNOWLEDGETYPE_H
#define VEKMATFRAMEWORK_SRC_VEKKNOWLEDGETYPE_H

#include <VEKMatFramework/VEKIType.h>
#include <VEKSystem/VEKMetaClass.h>
#include <VEKSystem/VEKUnicodeString.h>

class VEKKnowledgeType : public VEKIType {
  VEK_DECLARE_CLASS_OPERATIONS(VEKKnowledgeType)
 public:
  // Holds one reference on iSupertype (may be null) for its whole life.
  VEKKnowledgeType(const char* iName, VEKIType* iSupertype);
  ~VEKKnowledgeType() override;
  VEKKnowledgeType(const VEKKnowledgeType&) = delete;
  VEKKnowledgeType& operator=(const VEKKnowledgeType&) = delete;

  VEKUnicodeString GetName() const override;
  VEKIType_var GetSupertype() const override;
  // This type itself, or whatever the supertype matches: the test is left to
  // the supertype so that supertypes of other implementations keep their own
  // rule.
  unsigned char MatchesType(const VEKIType_var& iType) const override;

 private:
  const VEKUnicodeString _name;
  const VEKIType_var _supertype;
};

#endif  // VEKMATFRAMEWORK_SRC_VEKKNOWLEDGETYPE_H
