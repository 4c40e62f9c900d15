/*
 * Plugs the kit into the framework and offers its public functions. While the library is loaded, a
 * static object keeps a table of three hooks in the exported slot. The framework calls through
 * that slot: typing calls go on to VEKTypingAnswers, and knowledge-type requests raise a local
 * counter. Tests set answers and read counts through the public functions, which reach the same
 * two stores.
 */
#include <VEKMatFramework/VEKMatFrameworkTestKit.h>

#include <atomic>
#include <utility>

#include <VEKMatFramework/VEKMatFrameworkTestHooks.h>

#include "VEKTypingAnswers.h"

// The slot through which the framework reaches the kit's hooks
// (VEKMatFrameworkTestHooks.h); constant-initialised, so valid before any
// constructor of this library runs.
extern "C" {
VEKMATFRAMEWORKTESTKIT_EXPORT VEKMatFrameworkTestHooksSlot VEKMatFrameworkTestKitHooks{nullptr};
}

namespace VEKMatFrameworkTestKit {

namespace {

// The framework numbers the typing functions itself; the kit passes its
// numbers through, so both must agree.
struct SameFunction {
  TypingFunction kit;
  VEKTypingFunctionId framework;
};
// A function added to both enumerations needs a pair here as well, or the size check below fails.
constexpr SameFunction kSameFunctions[] = {
    {TypingFunction::GetDomainCompositesType, VEKTypingFunctionId::GetDomainCompositesType},
    {TypingFunction::GetDomainDraftingType, VEKTypingFunctionId::GetDomainDraftingType},
    {TypingFunction::GetDomainLinearElasticType, VEKTypingFunctionId::GetDomainLinearElasticType},
    {TypingFunction::GetDomainRenderingType, VEKTypingFunctionId::GetDomainRenderingType},
    {TypingFunction::GetDomainSimulationType, VEKTypingFunctionId::GetDomainSimulationType},
    {TypingFunction::GetMatRefCoreType, VEKTypingFunctionId::GetMatRefCoreType},
    {TypingFunction::GetMatRefCoveringType, VEKTypingFunctionId::GetMatRefCoveringType},
    {TypingFunction::GetMatVectorCorePortType, VEKTypingFunctionId::GetMatVectorCorePortType},
    {TypingFunction::GetMatVectorCoreType, VEKTypingFunctionId::GetMatVectorCoreType},
    {TypingFunction::GetMatVectorCoveringPortType,
     VEKTypingFunctionId::GetMatVectorCoveringPortType},
    {TypingFunction::GetMatVectorCoveringType, VEKTypingFunctionId::GetMatVectorCoveringType},
    {TypingFunction::CheckIsMatGeneric, VEKTypingFunctionId::CheckIsMatGeneric},
    {TypingFunction::CheckIsMatVector, VEKTypingFunctionId::CheckIsMatVector},
    {TypingFunction::CheckIsDecalRef, VEKTypingFunctionId::CheckIsDecalRef},
};
constexpr bool NumberedAlike() {
  for (const SameFunction& same : kSameFunctions)
    if (static_cast<int>(same.kit) != static_cast<int>(same.framework)) return false;
  return true;
}
// Three conditions hold together: 14 pairs, a framework Count of 14, and equal numbers within each
// pair. CheckIsMatGeneric, for example, is 11 in the kit and must be 11 in the framework. The
// casts in AnswerTypeGetter and AnswerCheck depend on this.
static_assert(sizeof(kSameFunctions) / sizeof(kSameFunctions[0]) == kTypingFunctionCount &&
                  static_cast<int>(VEKTypingFunctionId::Count) == kTypingFunctionCount &&
                  NumberedAlike(),
              "the framework numbers the typing functions as TypingFunction does");

// Constant-initialised, so requests made during static initialisation are counted. Relaxed order
// is enough because no other data is published through the count.
std::atomic<std::size_t> gKnowledgeRequests{0};

HRESULT AnswerTypeGetter(VEKTypingFunctionId iFunction, VEKIType_var& oType) {
  return VEKTypingAnswers::Get().AnswerTypeGetter(static_cast<TypingFunction>(iFunction), oType);
}

HRESULT AnswerCheck(VEKTypingFunctionId iFunction, const VEKILqeObject_var& iObject) {
  return VEKTypingAnswers::Get().AnswerCheck(static_cast<TypingFunction>(iFunction), iObject);
}

// Runs inside the dictionary's Retrieve, on the caller's thread, hence the atomic increment.
void KnowledgeTypeRequested() noexcept {
  gKnowledgeRequests.fetch_add(1, std::memory_order_relaxed);
}

constexpr VEKMatFrameworkTestHooks kHooks{&AnswerTypeGetter, &AnswerCheck, &KnowledgeTypeRequested};

// Plugs the kit in while its library is loaded; as it leaves, the hooks go
// first, then the answers.
struct TestKitInstallation {
  // The exchange publishes kHooks to the framework's acquiring load and returns the pointer it
  // replaced, which is kept for the destructor.
  TestKitInstallation() noexcept
      : previous(VEKMatFrameworkTestKitHooks.exchange(&kHooks, std::memory_order_acq_rel)) {}
  ~TestKitInstallation() {
    // The slot is restored before the answers leave, so that later framework calls no longer start
    // through these hooks and reach a table being torn down.
    VEKMatFrameworkTestKitHooks.exchange(previous, std::memory_order_acq_rel);
    VEKTypingAnswers::Leave();
  }
  // A copy would restore the slot a second time on destruction.
  TestKitInstallation(const TestKitInstallation&) = delete;
  TestKitInstallation& operator=(const TestKitInstallation&) = delete;
  const VEKMatFrameworkTestHooks* previous;
};

// Its construction and destruction at namespace scope are what install and remove the hooks;
// nothing else refers to it.
const TestKitInstallation gInstallation;

}  // namespace

// This count has no reset, unlike the typing counts, so a test should compare values taken before
// and after.
std::size_t KnowledgeTypeRequestCount() {
  return gKnowledgeRequests.load(std::memory_order_relaxed);
}

Token SetTypingAnswer(TypingFunction iFunction, TypingAnswer iAnswer) {
  return VEKTypingAnswers::Get().Set(iFunction, std::move(iAnswer));
}

void ClearTypingAnswer(Token iToken) { VEKTypingAnswers::Get().Clear(iToken); }

std::size_t TypingCallCount(TypingFunction iFunction) {
  return VEKTypingAnswers::Get().CallCount(iFunction);
}

void ResetTypingCallCounts() { VEKTypingAnswers::Get().ResetCallCounts(); }

// The guard keeps only the token; the answer itself lives in the shared table until the destructor
// clears it.
ScopedTypingAnswer::ScopedTypingAnswer(TypingFunction iFunction, TypingAnswer iAnswer)
    : _token(SetTypingAnswer(iFunction, std::move(iAnswer))) {}
ScopedTypingAnswer::~ScopedTypingAnswer() { ClearTypingAnswer(_token); }

}  // namespace VEKMatFrameworkTestKit
