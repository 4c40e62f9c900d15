/*
 * Builds reference-counted test objects that answer from constant members, so no call changes
 * their state.
 */
#include "support/VEKMatFrameworkFakes.h"

#include <VEKMatFramework/VEKMatFrameworkRegistration.h>

VEKIType_var VEKMakeKnowledgeType(const char* iName, VEKIType* iSupertype) {
  // VEKAdoptRef makes the handle take over the creation reference; counting another one would
  // leave the object alive after its last handle goes.
  return {VEKMatFrameworkRegistration::CreateKnowledgeType(iName, iSupertype), VEKAdoptRef};
}

VEKFakeLqeObject::VEKFakeLqeObject(VEKIType* iType) : _type(iType) {}

VEKIType_var VEKFakeLqeObject::GetKnowledgeType() const { return _type; }

VEKILqeObject_var VEKMakeFakeLqeObject(VEKIType* iType) {
  return {new VEKFakeLqeObject(iType), VEKAdoptRef};
}

VEK_IMPLEMENT_CLASS(VEKFakePLMComponent, VEKIPLMComponent, VEKClassKindImplementation,
                    VEK_NULL_LATE_TYPE, "VEKMatFrameworkTests")

VEKFakePLMComponent::VEKFakePLMComponent(const char* iPLMType) : _plmType(iPLMType) {}

VEKUnicodeString VEKFakePLMComponent::GetPLMType() const { return _plmType; }
