// The framework's interfaces and classes as the object model sees them:
// identifiers and meta-classes, interface queries, typed-handle casts and the
// default lifecycle-owner NLS answers.
#include <cstddef>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include <VEKMatFramework/VEKFrmWindow.h>
#include <VEKMatFramework/VEKIDecalReferenceFactory.h>
#include <VEKMatFramework/VEKILqeObject.h>
#include <VEKMatFramework/VEKIMatCnxUndoRedoServices.h>
#include <VEKMatFramework/VEKIMatDecalCnxUndoRedoServices.h>
#include <VEKMatFramework/VEKIMatFBDIFactory.h>
#include <VEKMatFramework/VEKIMatImportFactory.h>
#include <VEKMatFramework/VEKIMatMRUManager.h>
#include <VEKMatFramework/VEKIMatNavigationBridge.h>
#include <VEKMatFramework/VEKIMatNewMaterialSupport.h>
#include <VEKMatFramework/VEKIMatPaletteServices.h>
#include <VEKMatFramework/VEKIMatVisuManager.h>
#include <VEKMatFramework/VEKIMatVisuRefreshManager.h>
#include <VEKMatFramework/VEKIMatVisuServices.h>
#include <VEKMatFramework/VEKIMaterialAppliedBridge.h>
#include <VEKMatFramework/VEKIMaterialDomain.h>
#include <VEKMatFramework/VEKIMaterialDomainContent.h>
#include <VEKMatFramework/VEKIMaterialDomainInfo.h>
#include <VEKMatFramework/VEKIMaterialDomainPrivate.h>
#include <VEKMatFramework/VEKIMaterialDomainRelay.h>
#include <VEKMatFramework/VEKIMaterialDomainServices.h>
#include <VEKMatFramework/VEKIMaterialProtectedFactory.h>
#include <VEKMatFramework/VEKIMaterialReferenceFactory.h>
#include <VEKMatFramework/VEKIMaterialVectorFactory.h>
#include <VEKMatFramework/VEKIOmbLifeCycleOwnerNLSInfo.h>
#include <VEKMatFramework/VEKIPLMComponent.h>
#include <VEKMatFramework/VEKIPLMNavEntity.h>
#include <VEKMatFramework/VEKIPLMNavOccurrence.h>
#include <VEKMatFramework/VEKIPLMNavReference.h>
#include <VEKMatFramework/VEKIPLMNavRepOccurrence.h>
#include <VEKMatFramework/VEKIPLMProducts.h>
#include <VEKMatFramework/VEKISpecObject.h>
#include <VEKMatFramework/VEKIType.h>
#include <VEKMatFramework/VEKOmbLifeCycleOwnerNLSAdapter.h>
#include <VEKMatFramework/VEKOmbObjectInContext.h>
#include <VEKSystem/VEKIAlias.h>
#include <VEKSystem/VEKSystemRegistration.h>

#include "support/VEKMatFrameworkFakes.h"

// A lifecycle owner with a class of its own, as extension code derives one.
// Outside the anonymous namespace: its class operations are not all used here.
class VEKTestOwnerNLSInfo : public VEKOmbLifeCycleOwnerNLSAdapter {
  VEK_DECLARE_CLASS_OPERATIONS(VEKTestOwnerNLSInfo)
};

VEK_IMPLEMENT_CLASS(VEKTestOwnerNLSInfo, VEKOmbLifeCycleOwnerNLSAdapter, VEKClassKindImplementation,
                    VEK_NULL_LATE_TYPE, "VEKMatFrameworkTests")

namespace {

struct InterfaceRow {
  const char* name;
  const IID* iid;
  const IID& (*classId)();
  VEKMetaClass* (*metaObject)();
};

#define VEK_INTERFACE_ROW(Interface) \
  { #Interface, &IID_##Interface, &Interface::ClassId, &Interface::MetaObject }

const InterfaceRow kInterfaces[] = {
    VEK_INTERFACE_ROW(VEKIType),
    VEK_INTERFACE_ROW(VEKIMaterialDomain),
    VEK_INTERFACE_ROW(VEKIMaterialDomainInfo),
    VEK_INTERFACE_ROW(VEKIMaterialDomainPrivate),
    VEK_INTERFACE_ROW(VEKIMaterialDomainRelay),
    VEK_INTERFACE_ROW(VEKIMaterialAppliedBridge),
    VEK_INTERFACE_ROW(VEKIMaterialDomainServices),
    VEK_INTERFACE_ROW(VEKIMaterialDomainContent),
    VEK_INTERFACE_ROW(VEKIMatVisuServices),
    VEK_INTERFACE_ROW(VEKIMatVisuRefreshManager),
    VEK_INTERFACE_ROW(VEKIMatVisuManager),
    VEK_INTERFACE_ROW(VEKIMatNavigationBridge),
    VEK_INTERFACE_ROW(VEKIMatPaletteServices),
    VEK_INTERFACE_ROW(VEKIMaterialProtectedFactory),
    VEK_INTERFACE_ROW(VEKIMaterialVectorFactory),
    VEK_INTERFACE_ROW(VEKIMaterialReferenceFactory),
    VEK_INTERFACE_ROW(VEKIMatImportFactory),
    VEK_INTERFACE_ROW(VEKIMatFBDIFactory),
    VEK_INTERFACE_ROW(VEKIMatMRUManager),
    VEK_INTERFACE_ROW(VEKIDecalReferenceFactory),
    VEK_INTERFACE_ROW(VEKIMatCnxUndoRedoServices),
    VEK_INTERFACE_ROW(VEKIMatDecalCnxUndoRedoServices),
    VEK_INTERFACE_ROW(VEKIMatNewMaterialSupport),
    VEK_INTERFACE_ROW(VEKIPLMProducts),
    VEK_INTERFACE_ROW(VEKIPLMComponent),
    VEK_INTERFACE_ROW(VEKILqeObject),
    VEK_INTERFACE_ROW(VEKISpecObject),
    VEK_INTERFACE_ROW(VEKIPLMNavEntity),
    VEK_INTERFACE_ROW(VEKIPLMNavReference),
    VEK_INTERFACE_ROW(VEKIPLMNavOccurrence),
    VEK_INTERFACE_ROW(VEKIPLMNavRepOccurrence),
    VEK_INTERFACE_ROW(VEKIOmbLifeCycleOwnerNLSInfo),
};

#undef VEK_INTERFACE_ROW

// Each interface's meta-class carries its own identifier and name, and no
// two identifiers collide (a collision would let a query hand out the wrong
// interface).
TEST(VEKMatFrameworkInterfacesTest, EachInterfaceHasItsOwnIdentifierAndMetaClass) {
  for (const InterfaceRow& row : kInterfaces) {
    SCOPED_TRACE(row.name);
    VEKMetaClass* meta = row.metaObject();
    ASSERT_NE(meta, nullptr);
    EXPECT_TRUE(row.classId() == *row.iid);
    EXPECT_STREQ(meta->ClassName(), row.name);
    EXPECT_EQ(meta->Kind(), VEKClassKindInterface);
    EXPECT_EQ(meta->BaseMetaClass(), VEKBaseUnknown::MetaObject());
    EXPECT_STREQ(meta->FrameworkName(), "VEKMatFramework");
    EXPECT_EQ(VEKFindMetaObject(row.name), meta);
  }
  const IID* const platformIds[] = {&IID_IUnknown, &IID_VEKBaseUnknown, &IID_VEKIAlias};
  for (std::size_t i = 0; i < std::size(kInterfaces); ++i) {
    for (std::size_t j = i + 1; j < std::size(kInterfaces); ++j)
      EXPECT_FALSE(*kInterfaces[i].iid == *kInterfaces[j].iid)
          << kInterfaces[i].name << " and " << kInterfaces[j].name;
    for (const IID* platformId : platformIds)
      EXPECT_FALSE(*kInterfaces[i].iid == *platformId) << kInterfaces[i].name;
  }
}

// A class deriving from an interface without a meta-class of its own is
// known by the interface's meta-class and answers for it and its bases only.
TEST(VEKMatFrameworkInterfacesTest, ImplementationAnswersQueriesForItsInterfaceOnly) {
  VEKILqeObject_var object = VEKMakeFakeLqeObject();
  ASSERT_TRUE(object);
  EXPECT_STREQ(object->IsA(), "VEKILqeObject");

  struct Case {
    const char* name;
    const IID& iid;
    bool answers;
  };
  const Case cases[] = {
      {"its interface", IID_VEKILqeObject, true},
      {"the base object", IID_VEKBaseUnknown, true},
      {"the root interface", IID_IUnknown, true},
      {"an unrelated framework interface", IID_VEKIPLMComponent, false},
      {"another knowledge interface", IID_VEKIType, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    void* found = reinterpret_cast<void*>(&object);  // must be overwritten either way
    const HRESULT result = object->QueryInterface(c.iid, &found);
    if (c.answers) {
      EXPECT_EQ(result, S_OK);
      ASSERT_EQ(found, static_cast<void*>(static_cast<VEKBaseUnknown*>(object.Get())));
      static_cast<VEKBaseUnknown*>(found)->Release();
    } else {
      EXPECT_EQ(result, E_NOINTERFACE);
      EXPECT_EQ(found, nullptr);
    }
  }
}

// A typed handle cast from one framework interface to another reaches the
// implementation that the interface dictionary holds for the object's class,
// and is null when there is none.
TEST(VEKMatFrameworkInterfacesTest, TypedHandleCastsBetweenFrameworkInterfaces) {
  VEKFakePLMComponent* created = new VEKFakePLMComponent("Part");
  VEKIPLMComponent_var component(created);
  created->Release();
  ASSERT_TRUE(component);
  EXPECT_TRUE(VEKIPLMComponent_var(VEKBaseUnknown_var(component)) == component.Get());

  EXPECT_TRUE(VEKILqeObject_var(component) == nullptr);

  VEKIType_var type = VEKMakeKnowledgeType("PartType");
  VEKSystemRegistration::ScopedImplementation lqeOfComponent(
      "VEKFakePLMComponent", IID_VEKILqeObject,
      [&type]() -> VEKBaseUnknown* { return new VEKFakeLqeObject(type.Get()); });
  VEKILqeObject_var knowledge(component);
  ASSERT_TRUE(knowledge);
  EXPECT_TRUE(knowledge->GetKnowledgeType() == type.Get());
  // The knowledge object is an extension of the component: it leads back to it.
  EXPECT_TRUE(VEKIPLMComponent_var(knowledge) == component.Get());
  EXPECT_TRUE(VEKIPLMComponent_var(knowledge).Get() == component.Get());

  VEKILqeObject_var assigned;
  assigned = component;
  EXPECT_TRUE(assigned);
}

TEST(VEKMatFrameworkClassesTest, LifeCycleOwnerAdapterNamesTheObjectsClass) {
  struct Case {
    const char* name;
    VEKIOmbLifeCycleOwnerNLSInfo* owner;
    const char* expectedName;
  };
  const Case cases[] = {
      {"the adapter itself", new VEKOmbLifeCycleOwnerNLSAdapter, "VEKOmbLifeCycleOwnerNLSAdapter"},
      {"a derived class", new VEKTestOwnerNLSInfo, "VEKTestOwnerNLSInfo"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(c.owner, nullptr);
    VEKUnicodeString name("stale");
    EXPECT_EQ(c.owner->GetName(name), S_OK);
    EXPECT_EQ(name, VEKUnicodeString(c.expectedName));
    VEKUnicodeString method("stale");
    EXPECT_EQ(c.owner->GetClosureMethod(method), E_NOTIMPL);
    EXPECT_TRUE(method.IsEmpty());
    EXPECT_NE(c.owner->IsAKindOf("VEKIOmbLifeCycleOwnerNLSInfo"), 0);
    EXPECT_TRUE(VEKIOmbLifeCycleOwnerNLSInfo_var(VEKBaseUnknown_var(c.owner)) == c.owner);
    c.owner->Release();
  }
}

TEST(VEKMatFrameworkClassesTest, FrameClassesAreKnownByTheirOwnNames) {
  VEKFrmWindow* window = new VEKFrmWindow("Materials");
  ASSERT_NE(window, nullptr);
  EXPECT_STREQ(window->IsA(), "VEKFrmWindow");
  EXPECT_EQ(window->GetTitle(), VEKUnicodeString("Materials"));
  EXPECT_NE(window->IsAKindOf("VEKBaseUnknown"), 0);
  window->Release();

  VEKOmbObjectInContext* object = new VEKOmbObjectInContext;
  ASSERT_NE(object, nullptr);
  EXPECT_STREQ(object->IsA(), "VEKOmbObjectInContext");
  EXPECT_EQ(VEKOmbObjectInContext::MetaObject()->BaseMetaClass(), VEKBaseUnknown::MetaObject());
  object->Release();
}

}  // namespace
