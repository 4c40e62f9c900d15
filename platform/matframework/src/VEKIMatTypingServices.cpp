#include <VEKMatFramework/VEKIMatTypingServices.h>

#include "VEKTypingAnswers.h"

namespace VEKIMatTypingServices {

namespace {

using Function = VEKMatFrameworkTestKit::TypingFunction;

HRESULT TypeGetter(Function iFunction, VEKIType_var& oType) {
  return VEKTypingAnswers::Get().AnswerTypeGetter(iFunction, oType);
}

HRESULT Check(Function iFunction, const VEKILqeObject_var& iObject) {
  return VEKTypingAnswers::Get().AnswerCheck(iFunction, iObject);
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
