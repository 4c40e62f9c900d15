/// @file
/// The test kit of the materials framework (library VEKMatFrameworkTestKit,
/// target VEK::MatFrameworkTestKit): the answers of the typing services and
/// their call counts, and the count of knowledge-type requests. The kit plugs
/// into the framework when its library is loaded; a program that does not link
/// it pays nothing for it. Answers stack as registrations do
/// (VEKSystemRegistration.h): the newest in force wins, and clearing any of
/// them, in any order, brings back the newest remaining one.
///
/// Threading: every function here may be called from several threads at once.
#ifndef VEKMATFRAMEWORK_VEKMATFRAMEWORKTESTKIT_H
#define VEKMATFRAMEWORK_VEKMATFRAMEWORKTESTKIT_H

#include <cstddef>
#include <cstdint>
#include <functional>

#include <VEKMatFramework/VEKIType.h>
#include <VEKMatFramework/VEKMatFrameworkTestKitExport.h>
#include <VEKSystem/VEKSystemRegistration.h>

class VEKILqeObject;

/// The test kit of the materials framework.
namespace VEKMatFrameworkTestKit {

/// Names one installed answer so that it can be cleared.
using Token = VEKSystemRegistration::Token;

// --- Knowledge dictionary -------------------------------------------------
/// How many times RetrieveKnowledgeType was asked, in all, while the kit was
/// loaded. Knowledge types are registered with VEKMatFrameworkRegistration.h.
VEKMATFRAMEWORKTESTKIT_EXPORT std::size_t KnowledgeTypeRequestCount();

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
VEKMATFRAMEWORKTESTKIT_EXPORT Token SetTypingAnswer(TypingFunction iFunction, TypingAnswer iAnswer);
/// Removes one answer and releases what it holds; an unknown or already
/// removed token (0 included) is ignored.
VEKMATFRAMEWORKTESTKIT_EXPORT void ClearTypingAnswer(Token iToken);
/// How often iFunction was called since the process started or the last reset.
VEKMATFRAMEWORKTESTKIT_EXPORT std::size_t TypingCallCount(TypingFunction iFunction);
/// Sets every call count back to 0.
VEKMATFRAMEWORKTESTKIT_EXPORT void ResetTypingCallCounts();

/// SetTypingAnswer for the guard's lifetime.
class VEKMATFRAMEWORKTESTKIT_EXPORT ScopedTypingAnswer {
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
