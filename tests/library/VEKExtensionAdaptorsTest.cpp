// The default extension adaptors: every default answer, out-pointers that
// held a value nulled, a derived adaptor that overrides one operation and
// keeps the other's default, and the relay adaptor's copy and assignment.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include <VEKMatFramework/VEKOmbObjectInContext.h>
#include <VEKMatInterfaces/VEKIMaterialDomainRelayAdaptor.h>
#include <VEKMatInterfaces/VEKMaterialAppliedBridgeAdaptor.h>

#include "support/VEKSystemFakes.h"

namespace {

// A relay that supports recording names only.
class RecordingRelay : public VEKIMaterialDomainRelayAdaptor {
 public:
  HRESULT AddApplicativeSpec(VEKUnicodeString& iSpecName) override {
    // Kept in the derived class only, which is what later shows that the override ran.
    _last = iSpecName;
    return S_OK;
  }
  VEKUnicodeString _last;
};

// A bridge that knows the target core only: it hands out the object in
// context itself.
class TargetBridge : public VEKMaterialAppliedBridgeAdaptor {
 public:
  HRESULT GetTargetMaterialCore(const VEKOmbObjectInContext* iObject, VEKBaseUnknown*& oCore,
                                const VEKUnicodeString&) override {
    oCore = const_cast<VEKOmbObjectInContext*>(iObject);
    // The caller owns the reference it is handed, so one is added here and the test has to drop it
    // again.
    oCore->AddRef();
    return S_OK;
  }
};

// Each default operation of either adaptor, run on iRelay or iBridge; the
// out-pointer starts non-null, ioOut holds what it held afterwards (null
// for the operations without one).
struct DefaultCase {
  const char* name;
  // Both adaptors are passed to each case, which uses just one of them. The out-pointer travels as
  // void* because the operations differ in its type.
  std::function<HRESULT(VEKIMaterialDomainRelayAdaptor&, VEKMaterialAppliedBridgeAdaptor&,
                        const VEKOmbObjectInContext*, VEKUnicodeString&, void*& ioOut)>
      call;
};

const DefaultCase kDefaults[] = {
    {"AddApplicativeSpec",
     [](VEKIMaterialDomainRelayAdaptor& iRelay, VEKMaterialAppliedBridgeAdaptor&,
        const VEKOmbObjectInContext*, VEKUnicodeString& ioText, void*& ioOut) {
       // This operation has no out-pointer, so the case nulls the shared one itself and the common
       // check for null holds here too.
       ioOut = nullptr;
       return iRelay.AddApplicativeSpec(ioText);
     }},
    {"GetApplicativeSpec",
     [](VEKIMaterialDomainRelayAdaptor& iRelay, VEKMaterialAppliedBridgeAdaptor&,
        const VEKOmbObjectInContext*, VEKUnicodeString& ioText, void*& ioOut) {
       // The value is only an address that is not null; nothing reads through it. It goes into a
       // typed variable because the operation takes its out-pointer by reference, and is written
       // back afterwards.
       VEKISpecObject* specObject = static_cast<VEKISpecObject*>(ioOut);
       const HRESULT rc = iRelay.GetApplicativeSpec(ioText, specObject);
       ioOut = specObject;
       return rc;
     }},
    {"GetTargetMaterialCore",
     [](VEKIMaterialDomainRelayAdaptor&, VEKMaterialAppliedBridgeAdaptor& iBridge,
        const VEKOmbObjectInContext* iObject, VEKUnicodeString& ioText, void*& ioOut) {
       VEKBaseUnknown* core = static_cast<VEKBaseUnknown*>(ioOut);
       const HRESULT rc = iBridge.GetTargetMaterialCore(iObject, core, ioText);
       ioOut = core;
       return rc;
     }},
    {"GetMaterialFromAssociatedProperty",
     [](VEKIMaterialDomainRelayAdaptor&, VEKMaterialAppliedBridgeAdaptor& iBridge,
        const VEKOmbObjectInContext* iObject, VEKUnicodeString& ioText, void*& ioOut) {
       VEKBaseUnknown* material = static_cast<VEKBaseUnknown*>(ioOut);
       const HRESULT rc = iBridge.GetMaterialFromAssociatedProperty(iObject, material, ioText);
       ioOut = material;
       return rc;
     }},
};

TEST(VEKExtensionAdaptors, DefaultsAnswerNotImplementedAndHandBackNothing) {
  VEKIMaterialDomainRelayAdaptor relay;
  VEKMaterialAppliedBridgeAdaptor bridge;
  const VEKBaseUnknown_var inContext = VEKBaseUnknown_var(new VEKOmbObjectInContext, VEKAdoptRef);
  for (const DefaultCase& c : kDefaults) {
    // Each default runs with a real object and with null and must answer alike, so the defaults
    // may not depend on the object in context.
    for (const VEKOmbObjectInContext* object :
         {static_cast<const VEKOmbObjectInContext*>(inContext.Get()),
          static_cast<const VEKOmbObjectInContext*>(nullptr)}) {
      SCOPED_TRACE(std::string(c.name) + (object != nullptr ? "" : ", null object in context"));
      const ULONG objectCount = VEKRefCountOf(inContext.Get());
      VEKUnicodeString text("kept");
      void* out = &relay;  // any non-null value
      EXPECT_EQ(c.call(relay, bridge, object, text, out), E_NOTIMPL);
      EXPECT_EQ(out, nullptr);
      // The relay operations take the text by non-const reference and could change it, so this
      // checks that the defaults leave it alone.
      EXPECT_EQ(text, VEKUnicodeString("kept"));
      EXPECT_EQ(VEKRefCountOf(inContext.Get()), objectCount) << "no reference taken";
    }
  }
}

TEST(VEKExtensionAdaptors, DerivedAdaptorKeepsTheDefaultItDoesNotOverride) {
  RecordingRelay relay;
  VEKUnicodeString name("Finish");
  EXPECT_EQ(relay.AddApplicativeSpec(name), S_OK);
  EXPECT_EQ(relay._last, name);
  // Starts non-null so that the null below can only come from the inherited default, which the
  // derived class does not touch.
  VEKISpecObject* specObject = reinterpret_cast<VEKISpecObject*>(&relay);
  EXPECT_EQ(relay.GetApplicativeSpec(name, specObject), E_NOTIMPL);
  EXPECT_EQ(specObject, nullptr);

  TargetBridge bridge;
  // Calling through the interface shows that the override and the inherited default are both
  // reached by virtual dispatch.
  VEKIMaterialAppliedBridge& asInterface = bridge;
  const VEKBaseUnknown_var inContext = VEKBaseUnknown_var(new VEKOmbObjectInContext, VEKAdoptRef);
  const auto* object = static_cast<const VEKOmbObjectInContext*>(inContext.Get());
  VEKBaseUnknown* found = nullptr;
  EXPECT_EQ(asInterface.GetTargetMaterialCore(object, found, "usage"), S_OK);
  EXPECT_EQ(found, inContext.Get());
  // Adopts the reference added by the override and drops it at once, so the count is back where it
  // was before the pointer is used again.
  static_cast<void>(VEKBaseUnknown_var(found, VEKAdoptRef));
  // Non-null once more, without a reference of its own, so that the default has something to null.
  found = inContext.Get();
  EXPECT_EQ(asInterface.GetMaterialFromAssociatedProperty(object, found, "property"), E_NOTIMPL);
  EXPECT_EQ(found, nullptr);
}

TEST(VEKExtensionAdaptors, AdaptorsAreKnownByTheirInterfaceOnly) {
  VEKIMaterialDomainRelayAdaptor relay;
  VEKMaterialAppliedBridgeAdaptor bridge;
  const struct {
    const VEKBaseUnknown* object;
    const char* interfaceName;
    VEKMetaClass* meta;
    const IID& iid;
  } kCases[] = {
      {&relay, "VEKIMaterialDomainRelay", VEKIMaterialDomainRelay::MetaObject(),
       IID_VEKIMaterialDomainRelay},
      {&bridge, "VEKIMaterialAppliedBridge", VEKIMaterialAppliedBridge::MetaObject(),
       IID_VEKIMaterialAppliedBridge},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.interfaceName);
    // The adaptors report the interface's name and meta-object as their own, and the lookups by
    // adaptor name below find nothing.
    EXPECT_STREQ(c.object->IsA(), c.interfaceName);
    EXPECT_EQ(c.object->GetMetaObject(), c.meta);
    EXPECT_NE(c.object->IsAKindOf(c.interfaceName), 0);
    EXPECT_EQ(VEKFindMetaObject("VEKIMaterialDomainRelayAdaptor"), nullptr);
    EXPECT_EQ(VEKFindMetaObject("VEKMaterialAppliedBridgeAdaptor"), nullptr);
    void* found = nullptr;
    // The table holds const pointers and QueryInterface is not const. Success adds a reference,
    // which is released at the end of the loop body.
    ASSERT_EQ(const_cast<VEKBaseUnknown*>(c.object)->QueryInterface(c.iid, &found), S_OK);
    EXPECT_EQ(found, c.object);
    static_cast<VEKBaseUnknown*>(found)->Release();
  }
}

TEST(VEKExtensionAdaptors, RelayCopyAndAssignmentCopyOnlyTheBase) {
  RecordingRelay source;
  VEKUnicodeString name("Finish");
  ASSERT_EQ(source.AddApplicativeSpec(name), S_OK);
  const VEKBaseUnknown_var heldBySource =
      VEKBaseUnknown_var(new VEKOmbObjectInContext, VEKAdoptRef);
  // Gives the source an implementing object other than itself, so that a copy or assignment that
  // took over this link would show in GetImpl or in the count.
  source.SetImpl(heldBySource.Get());
  const ULONG count = VEKRefCountOf(heldBySource.Get());

  // The adaptor's own copy: a new object, its own implementation, and none
  // of the derived class's data (sliced on purpose).
  VEKIMaterialDomainRelayAdaptor copy(source);
  EXPECT_EQ(copy.GetImpl(), &copy);
  EXPECT_EQ(VEKRefCountOf(heldBySource.Get()), count);
  // The count starts afresh at one and is not copied from the source.
  EXPECT_EQ(VEKRefCountOf(&copy), 1u);

  VEKIMaterialDomainRelayAdaptor target;
  VEKIMaterialDomainRelayAdaptor& result = (target = source);
  // Assignment returns the target itself, not a copy of it.
  EXPECT_EQ(&result, &target);
  EXPECT_EQ(target.GetImpl(), &target) << "assignment keeps the target's identity";
  EXPECT_EQ(VEKRefCountOf(&target), 1u);
  VEKISpecObject* specObject = reinterpret_cast<VEKISpecObject*>(&target);
  EXPECT_EQ(target.GetApplicativeSpec(name, specObject), E_NOTIMPL);
  EXPECT_EQ(specObject, nullptr);
  // Locals are destroyed in reverse order, so heldBySource goes before source. The link is undone
  // here, while both are still alive.
  source.SetImpl(nullptr);
}

}  // namespace
