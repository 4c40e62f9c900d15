// VEKMatFrameworkTestHooks: where the framework's test kit
// (VEKMatFrameworkTestKit) plugs into the framework. The framework holds one
// pointer to a table of hooks, null unless the test kit installed one; a
// production path pays one atomic load of it and nothing else. Not installed:
// only the framework and its test kit build against it.
//
// Threading: the table installed must stay valid and unchanged until it is
// replaced; hooks may be called from several threads at once.
#ifndef VEKMATFRAMEWORK_VEKMATFRAMEWORKTESTHOOKS_H
#define VEKMATFRAMEWORK_VEKMATFRAMEWORKTESTHOOKS_H

#include <VEKMatFramework/VEKILqeObject.h>
#include <VEKMatFramework/VEKIType.h>
#include <VEKMatFramework/VEKMatFrameworkExport.h>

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

// Installs iHooks (null: none) and gives the table that was installed.
VEKMATFRAMEWORK_EXPORT const VEKMatFrameworkTestHooks* VEKInstallMatFrameworkTestHooks(
    const VEKMatFrameworkTestHooks* iHooks) noexcept;

// The table installed, or null.
const VEKMatFrameworkTestHooks* VEKMatFrameworkTestHooksInForce() noexcept;

#endif  // VEKMATFRAMEWORK_VEKMATFRAMEWORKTESTHOOKS_H
