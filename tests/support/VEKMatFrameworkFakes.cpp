#include "support/VEKMatFrameworkFakes.h"

#include <VEKMatFramework/VEKMatFrameworkTestKit.h>

VEKIType_var VEKMakeKnowledgeType(const char* iName, VEKIType* iSupertype) {
  VEKIType* created = VEKMatFrameworkTestKit::CreateKnowledgeType(iName, iSupertype);
  VEKIType_var type(created);
  if (created != nullptr) created->Release();
  return type;
}

VEKFakeLqeObject::VEKFakeLqeObject(VEKIType* iType) : _type(iType) {}

VEKIType_var VEKFakeLqeObject::GetKnowledgeType() const { return _type; }

VEKILqeObject_var VEKMakeFakeLqeObject(VEKIType* iType) {
  VEKFakeLqeObject* created = new VEKFakeLqeObject(iType);
  VEKILqeObject_var object(created);
  if (created != nullptr) created->Release();
  return object;
}

VEK_IMPLEMENT_CLASS(VEKFakePLMComponent, VEKIPLMComponent, VEKClassKindImplementation,
                    VEK_NULL_LATE_TYPE, "VEKMatFrameworkTests")

VEKFakePLMComponent::VEKFakePLMComponent(const char* iPLMType) : _plmType(iPLMType) {}

VEKUnicodeString VEKFakePLMComponent::GetPLMType() const { return _plmType; }
