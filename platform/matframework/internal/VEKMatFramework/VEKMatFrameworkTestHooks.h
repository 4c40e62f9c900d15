// VEKMatFrameworkTestHooks: where the framework's test kit
// (VEKMatFrameworkTestKit) plugs into the framework. As for the object model
// (VEKSystemTestHooks.h): the test kit library defines the slot
// VEKMatFrameworkTestKitHooks and the framework refers to it weakly, so the
// reference is null unless the test kit was loaded with the framework, and no
// production library exports a way in. A production path pays one load of
// the bound address, one atomic load of the slot when there is one, and
// nothing else. Not installed: only the framework and its test kit build
// against it.
//
// Threading: the table installed must stay valid and unchanged until it is
// replaced; hooks may be called from several threads at once.
#ifndef VEKMATFRAMEWORK_VEKMATFRAMEWORKTESTHOOKS_H
#define VEKMATFRAMEWORK_VEKMATFRAMEWORKTESTHOOKS_H

#include <atomic>

#include <VEKMatFramework/VEKILqeObject.h>
#include <VEKMatFramework/VEKIType.h>

// The functions of VEKIMatTypingServices, in the order of the test kit's
// TypingFunction (which checks it).
enum class VEKTypingFunctionId : int {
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
  Count
};

struct VEKMatFrameworkTestHooks {
  // One call of a type getter / a check of VEKIMatTypingServices: the answer.
  HRESULT (*answerTypeGetter)(VEKTypingFunctionId iFunction, VEKIType_var& oType);
  HRESULT (*answerCheck)(VEKTypingFunctionId iFunction, const VEKILqeObject_var& iObject);
  // RetrieveKnowledgeType was asked.
  void (*knowledgeTypeRequested)() noexcept;
};

// The type of the slot VEKMatFrameworkTestKitHooks (C linkage).
using VEKMatFrameworkTestHooksSlot = std::atomic<const VEKMatFrameworkTestHooks*>;

// The table the test kit installed, or null (in the framework only).
const VEKMatFrameworkTestHooks* VEKMatFrameworkTestHooksInForce() noexcept;

#endif  // VEKMATFRAMEWORK_VEKMATFRAMEWORKTESTHOOKS_H
