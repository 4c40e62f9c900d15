/*
 * Forwards calls on knowledge types to VEKKnowledgeDictionary and calls on typing answers to
 * VEKTypingAnswers. The functions keep no state of their own. The two scope guards hold just the
 * token of their entry and give it back on destruction.
 */
#include <VEKMatFramework/VEKMatFrameworkTestKit.h>

#include <utility>

#include "VEKKnowledgeDictionary.h"
#include "VEKKnowledgeType.h"
#include "VEKTypingAnswers.h"

namespace VEKMatFrameworkTestKit {

// The new object carries one reference that belongs to the caller; registering it adds a separate
// one.
VEKIType* CreateKnowledgeType(const char* iName, VEKIType* iSupertype) {
  // The class-wide allocator gives null instead of throwing.
  return new VEKKnowledgeType(iName, iSupertype);
}

Token RegisterKnowledgeType(const char* iName, VEKIType* iType) {
  return VEKKnowledgeDictionary::Get().Register(iName, iType);
}

void UnregisterKnowledgeType(Token iToken) { VEKKnowledgeDictionary::Get().Unregister(iToken); }

std::size_t KnowledgeTypeRequestCount() { return VEKKnowledgeDictionary::Get().RequestCount(); }

ScopedKnowledgeType::ScopedKnowledgeType(const char* iName, VEKIType* iType)
    : _token(RegisterKnowledgeType(iName, iType)) {}
ScopedKnowledgeType::~ScopedKnowledgeType() { UnregisterKnowledgeType(_token); }

// The answer is moved on, so its type handle and check are not copied at this step.
Token SetTypingAnswer(TypingFunction iFunction, TypingAnswer iAnswer) {
  return VEKTypingAnswers::Get().Set(iFunction, std::move(iAnswer));
}

void ClearTypingAnswer(Token iToken) { VEKTypingAnswers::Get().Clear(iToken); }

std::size_t TypingCallCount(TypingFunction iFunction) {
  return VEKTypingAnswers::Get().CallCount(iFunction);
}

void ResetTypingCallCounts() { VEKTypingAnswers::Get().ResetCallCounts(); }

ScopedTypingAnswer::ScopedTypingAnswer(TypingFunction iFunction, TypingAnswer iAnswer)
    : _token(SetTypingAnswer(iFunction, std::move(iAnswer))) {}
// Token 0, from a function outside the enumeration, makes this a harmless call.
ScopedTypingAnswer::~ScopedTypingAnswer() { ClearTypingAnswer(_token); }

}  // namespace VEKMatFrameworkTestKit
