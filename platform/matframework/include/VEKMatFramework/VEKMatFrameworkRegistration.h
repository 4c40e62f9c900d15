/// @file
/// The runtime registration API of the materials framework: knowledge types
/// by name, found by VEKLqePLMNavPublicServices::RetrieveKnowledgeType.
/// Registrations stack as in VEKSystemRegistration.h: the newest in force
/// wins, and removing any of them, in any order, brings back the newest
/// remaining one.
///
/// Threading: every function here may be called from several threads at once.
#ifndef VEKMATFRAMEWORK_VEKMATFRAMEWORKREGISTRATION_H
#define VEKMATFRAMEWORK_VEKMATFRAMEWORKREGISTRATION_H

#include <VEKMatFramework/VEKIType.h>
#include <VEKMatFramework/VEKMatFrameworkExport.h>
#include <VEKSystem/VEKSystemRegistration.h>

/// The runtime registration API of the materials framework.
namespace VEKMatFrameworkRegistration {

/// Names one registration so that it can be removed.
using Token = VEKSystemRegistration::Token;

/// A new knowledge type named iName (null gives the empty name) specialising
/// iSupertype (may be null), on which it holds a reference for its whole life:
/// one reference for the caller, or null when no memory is given.
/// t->MatchesType(u) is true when u is t itself or one of t's ancestors.
VEKMATFRAMEWORK_EXPORT VEKIType* CreateKnowledgeType(const char* iName,
                                                     VEKIType* iSupertype = nullptr);

/// Enters iType under iName (null gives the empty name); the dictionary holds
/// its own reference until the registration is removed. A null type registers
/// nothing and gives token 0.
VEKMATFRAMEWORK_EXPORT Token RegisterKnowledgeType(const char* iName, VEKIType* iType);
/// Removes one registration and releases its reference; an unknown or already
/// removed token (0 included) is ignored.
VEKMATFRAMEWORK_EXPORT void UnregisterKnowledgeType(Token iToken);

/// RegisterKnowledgeType for the guard's lifetime.
class VEKMATFRAMEWORK_EXPORT ScopedKnowledgeType {
 public:
  /// Registers; the destructor removes the registration.
  ScopedKnowledgeType(const char* iName, VEKIType* iType);
  ~ScopedKnowledgeType();
  ScopedKnowledgeType(const ScopedKnowledgeType&) = delete;
  ScopedKnowledgeType& operator=(const ScopedKnowledgeType&) = delete;

 private:
  Token _token;
};

}  // namespace VEKMatFrameworkRegistration

#endif  // VEKMATFRAMEWORK_VEKMATFRAMEWORKREGISTRATION_H
