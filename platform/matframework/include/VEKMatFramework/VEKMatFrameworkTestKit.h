/// @file
/// The registration API of the materials framework: knowledge types by name
/// and the answers of the typing services. Registrations stack as in
/// VEKSystemTestKit.h: the newest in force wins, and removing any of them, in
/// any order, brings back the newest remaining one.
///
/// Threading: every function here may be called from several threads at once.
#ifndef VEKMATFRAMEWORK_VEKMATFRAMEWORKTESTKIT_H
#define VEKMATFRAMEWORK_VEKMATFRAMEWORKTESTKIT_H

#include <cstddef>
#include <cstdint>
#include <functional>

#include <VEKMatFramework/VEKIType.h>
#include <VEKMatFramework/VEKMatFrameworkExport.h>
#include <VEKSystem/VEKSystemTestKit.h>

class VEKILqeObject;

namespace VEKMatFrameworkTestKit {

/// Names one registration so that it can be removed.
using Token = VEKSystemTestKit::Token;

// --- Knowledge dictionary -------------------------------------------------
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
/// How many times RetrieveKnowledgeType was asked, in all.
VEKMATFRAMEWORK_EXPORT std::size_t KnowledgeTypeRequestCount();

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

// --- Typing services (VEKIMatTypingServices) -------------------------------
/// The functions of VEKIMatTypingServices, by name.
enum class TypingFunction : int {
  GetDomainCompositesType,
  GetDomainDraftingType,
  GetDomainLinearElasticType,
  GetDomainRenderingType,
  GetDomainSimulationType,
  GetMatRefCoreType,
  GetMatRefCoveringType,
  GetMatVectorCorePortType,
  GetMatVectorCoreType,
  GetMatVectorCoveringPortType,
  GetMatVectorCoveringType,
  CheckIsMatGeneric,
  CheckIsMatVector,
  CheckIsDecalRef,
};
/// How many functions TypingFunction names.
constexpr int kTypingFunctionCount = 14;

/// What a typing function answers: its result and, for the type getters, the
/// type it fills the caller's handle with (null leaves the handle as it was).
/// A check with a non-empty `check` answers what `check` gives for the object
/// it was asked about (null for a null handle) instead of `result`; `check`
/// runs outside every lock of the framework. The answer holds its type and
/// its check, with what they capture, until it is cleared.
struct TypingAnswer {
  HRESULT result = E_NOTIMPL;  ///< What the function returns.
  VEKIType_var type;           ///< The type a getter gives the caller, or null.
  std::function<HRESULT(const VEKILqeObject* iObject)> check;  ///< A check's own answer, or empty.
};

/// Installs iAnswer for iFunction. Without one, a type getter answers
/// E_NOTIMPL and leaves the handle, a check answers S_FALSE. A value outside
/// the enumeration installs nothing and gives token 0.
VEKMATFRAMEWORK_EXPORT Token SetTypingAnswer(TypingFunction iFunction, TypingAnswer iAnswer);
/// Removes one answer and releases what it holds; an unknown or already
/// removed token (0 included) is ignored.
VEKMATFRAMEWORK_EXPORT void ClearTypingAnswer(Token iToken);
/// How often iFunction was called since the process started or the last reset.
VEKMATFRAMEWORK_EXPORT std::size_t TypingCallCount(TypingFunction iFunction);
/// Sets every call count back to 0.
VEKMATFRAMEWORK_EXPORT void ResetTypingCallCounts();

/// SetTypingAnswer for the guard's lifetime.
class VEKMATFRAMEWORK_EXPORT ScopedTypingAnswer {
 public:
  /// Installs; the destructor clears the answer.
  ScopedTypingAnswer(TypingFunction iFunction, TypingAnswer iAnswer);
  ~ScopedTypingAnswer();
  ScopedTypingAnswer(const ScopedTypingAnswer&) = delete;
  ScopedTypingAnswer& operator=(const ScopedTypingAnswer&) = delete;

 private:
  Token _token;
};

}  // namespace VEKMatFrameworkTestKit

#endif  // VEKMATFRAMEWORK_VEKMATFRAMEWORKTESTKIT_H
