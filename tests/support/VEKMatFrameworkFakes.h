// Test doubles of the materials framework's object interfaces, shared by the
// suites. Each answers fixed values given at construction and may be used
// from several threads at once.
#ifndef TESTS_SUPPORT_VEKMATFRAMEWORKFAKES_H
#define TESTS_SUPPORT_VEKMATFRAMEWORKFAKES_H

#include <VEKMatFramework/VEKILqeObject.h>
#include <VEKMatFramework/VEKIMatNewMaterialSupport.h>
#include <VEKMatFramework/VEKIPLMComponent.h>
#include <VEKMatFramework/VEKIPLMProducts.h>
#include <VEKMatFramework/VEKIType.h>
#include <VEKSystem/VEKMetaClass.h>
#include <VEKSystem/VEKUnicodeString.h>

// A new knowledge type from VEKMatFrameworkRegistration::CreateKnowledgeType,
// held by the handle alone (the creation reference is handed over to it).
VEKIType_var VEKMakeKnowledgeType(const char* iName, VEKIType* iSupertype = nullptr);

// A knowledge object of a fixed knowledge type. It declares no class of its
// own, so it reports the interface's meta-class ("VEKILqeObject").
class VEKFakeLqeObject : public VEKILqeObject {
 public:
  explicit VEKFakeLqeObject(VEKIType* iType = nullptr);
  VEKIType_var GetKnowledgeType() const override;

 private:
  const VEKIType_var _type;
};

// A PLM component known to the platform under its own class name,
// "VEKFakePLMComponent", so that a test can register implementations of
// other interfaces for that late type.
class VEKFakePLMComponent : public VEKIPLMComponent {
  VEK_DECLARE_CLASS_OPERATIONS(VEKFakePLMComponent)
 public:
  explicit VEKFakePLMComponent(const char* iPLMType = "");
  VEKUnicodeString GetPLMType() const override;

 private:
  const VEKUnicodeString _plmType;
};

// A support of a material application that supports nothing.
class VEKFakeMaterialSupport : public VEKIMatNewMaterialSupport {
 public:
  HRESULT GetSupportedObject(VEKBaseUnknown*& oObject) override {
    oObject = nullptr;
    return E_NOTIMPL;
  }
};

// A product structure without components.
class VEKFakeProducts : public VEKIPLMProducts {
 public:
  HRESULT ListComponents(VEKListPtrVEKIPLMComponent&) override { return S_OK; }
};

// A new VEKFakeLqeObject held by the handle alone.
VEKILqeObject_var VEKMakeFakeLqeObject(VEKIType* iType = nullptr);

#endif  // TESTS_SUPPORT_VEKMATFRAMEWORKFAKES_H
