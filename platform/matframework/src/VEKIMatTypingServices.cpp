/*
 * Answers questions about material types by forwarding each public function, tagged with its own
 * function id, to one of two helpers. The helpers look up the hook table in force and let it
 * answer; with no table, getters and checks fall back to fixed results. No state is kept here, so
 * answers can change from call to call as the table changes.
 */
#include <VEKMatFramework/VEKIMatTypingServices.h>

#include <VEKMatFramework/VEKMatFrameworkTestHooks.h>

namespace VEKIMatTypingServices {

namespace {

using Function = VEKTypingFunctionId;

// The stand-in framework knows no types of its own: without the test kit's
// answer a getter has nothing to give.
HRESULT TypeGetter(Function iFunction, VEKIType_var& oType) {
  // Read once into a local, so the null test and the call use the same table even if another
  // thread replaces it in between.
  const VEKMatFrameworkTestHooks* hooks = VEKMatFrameworkTestHooksInForce();
  // Without a table oType is left untouched, so callers must test the result before using the
  // handle.
  return hooks != nullptr ? hooks->answerTypeGetter(iFunction, oType) : E_NOTIMPL;
}

// The fallback S_FALSE means "no" but is a success code: SUCCEEDED() accepts it, so callers must
// compare with S_OK.
HRESULT Check(Function iFunction, const VEKILqeObject_var& iObject) {
  const VEKMatFrameworkTestHooks* hooks = VEKMatFrameworkTestHooksInForce();
  return hooks != nullptr ? hooks->answerCheck(iFunction, iObject) : S_FALSE;
}

}  // namespace
HRESULT GetDomainCompositesType(VEKIType_var& oType) {
  return TypeGetter(Function::GetDomainCompositesType, oType);
}
HRESULT GetDomainDraftingType(VEKIType_var& oType) {
  return TypeGetter(Function::GetDomainDraftingType, oType);
}
HRESULT GetDomainLinearElasticType(VEKIType_var& oType) {
  return TypeGetter(Function::GetDomainLinearElasticType, oType);
}
HRESULT GetDomainRenderingType(VEKIType_var& oType) {
  return TypeGetter(Function::GetDomainRenderingType, oType);
}
HRESULT GetDomainSimulationType(VEKIType_var& oType) {
  return TypeGetter(Function::GetDomainSimulationType, oType);
}
HRESULT GetMatRefCoreType(VEKIType_var& oType) {
  return TypeGetter(Function::GetMatRefCoreType, oType);
}
HRESULT GetMatRefCoveringType(VEKIType_var& oType) {
  return TypeGetter(Function::GetMatRefCoveringType, oType);
}
HRESULT GetMatVectorCorePortType(VEKIType_var& oType) {
  return TypeGetter(Function::GetMatVectorCorePortType, oType);
}
HRESULT GetMatVectorCoreType(VEKIType_var& oType) {
  return TypeGetter(Function::GetMatVectorCoreType, oType);
}
HRESULT GetMatVectorCoveringPortType(VEKIType_var& oType) {
  return TypeGetter(Function::GetMatVectorCoveringPortType, oType);
}
HRESULT GetMatVectorCoveringType(VEKIType_var& oType) {
  return TypeGetter(Function::GetMatVectorCoveringType, oType);
}

HRESULT CheckIsMatGeneric(const VEKILqeObject_var& iObject) {
  return Check(Function::CheckIsMatGeneric, iObject);
}
HRESULT CheckIsMatVector(const VEKILqeObject_var& iObject) {
  return Check(Function::CheckIsMatVector, iObject);
}
HRESULT CheckIsDecalRef(const VEKILqeObject_var& iObject) {
  return Check(Function::CheckIsDecalRef, iObject);
}

}  // namespace VEKIMatTypingServices
