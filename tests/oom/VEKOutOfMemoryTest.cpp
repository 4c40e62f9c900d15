// Every operation of the library that allocates, run with each of its
// allocations failing in turn: first the platform's base-object allocations,
// then every allocation of the program. Each attempt checks the documented
// answer (exception, error code or fatal error), that nothing leaked, that
// nothing was left half-changed, and that the next call with memory
// succeeds. Adding an operation is adding one row to kRows.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <dlfcn.h>
#include <stdlib.h>

#include <gtest/gtest.h>

#include <VEKMatFramework/VEKIMatNewMaterialSupport.h>
#include <VEKMatFramework/VEKIPLMProducts.h>
#include <VEKMatFramework/VEKMatComponentNames.h>
#include <VEKMatFramework/VEKMatFrameworkRegistration.h>
#include <VEKMatInterfaces/VEKAppMatAddNotif.h>
#include <VEKMatInterfaces/VEKMDI.h>
#include <VEKMatInterfaces/VEKMatBagNLSInfo.h>
#include <VEKMatInterfaces/VEKMatEnvVariableMgr.h>
#include <VEKMatInterfaces/VEKMatTypeNames.h>
#include <VEKMatInterfaces/VEKMaterialProtectedTools.h>
#include <VEKMatInterfaces/VEKMaterialTools.h>
#include <VEKSystem/VEKMsgCatalog.h>
#include <VEKSystem/VEKObject.h>
#include <VEKSystem/VEKSubscription.h>
#include <VEKSystem/VEKSystemRegistration.h>
#include <VEKSystem/VEKSystemTestKit.h>

#include "support/VEKMatEnvVariableMgrTestNames.h"
#include "oom/VEKOutOfMemoryHarness.h"
#include "support/VEKMatFrameworkFakes.h"
#include "support/VEKMatServiceFakes.h"
#include "support/VEKRegistryFakes.h"
#include "support/VEKSystemFakes.h"

// Classes that nothing in the program asks for before the rows that need
// their first query: a support, a context and a plain interface with its
// implementation.
class VEKOomFirstQuerySupport : public VEKIMatNewMaterialSupport {
  VEK_DECLARE_CLASS_OPERATIONS(VEKOomFirstQuerySupport)
 public:
  HRESULT GetSupportedObject(VEKBaseUnknown*& oObject) override {
    oObject = nullptr;
    return E_NOTIMPL;
  }
};
VEK_IMPLEMENT_CLASS(VEKOomFirstQuerySupport, VEKIMatNewMaterialSupport, VEKClassKindImplementation,
                    VEK_NULL_LATE_TYPE, "VEKOomTests")

class VEKOomFirstQueryProducts : public VEKIPLMProducts {
  VEK_DECLARE_CLASS_OPERATIONS(VEKOomFirstQueryProducts)
 public:
  HRESULT ListComponents(VEKListPtrVEKIPLMComponent&) override { return S_OK; }
};
VEK_IMPLEMENT_CLASS(VEKOomFirstQueryProducts, VEKIPLMProducts, VEKClassKindImplementation,
                    VEK_NULL_LATE_TYPE, "VEKOomTests")

extern const IID IID_VEKOomUntouched;
const IID IID_VEKOomUntouched = {0x56454BF0, 0x0002, 0x4000, {0x80, 0, 0, 0, 0, 0, 0xF0, 2}};

class VEKOomUntouched : public VEKBaseUnknown {
  VEK_DECLARE_CLASS_OPERATIONS(VEKOomUntouched)
};
VEK_IMPLEMENT_INTERFACE(VEKOomUntouched, VEKBaseUnknown, "VEKOomTests")

class VEKOomUntouchedImpl : public VEKOomUntouched {
  VEK_DECLARE_CLASS_OPERATIONS(VEKOomUntouchedImpl)
};
VEK_IMPLEMENT_CLASS(VEKOomUntouchedImpl, VEKOomUntouched, VEKClassKindImplementation,
                    VEK_NULL_LATE_TYPE, "VEKOomTests")

// A domain manager and an extension of classes of their own, whose
// meta-classes are built on their first query: in a fresh process, that of
// the rows that make them.
class VEKOomFreshManager : public VEKFakeDomainManager {
  VEK_DECLARE_CLASS_OPERATIONS(VEKOomFreshManager)
 public:
  using VEKFakeDomainManager::VEKFakeDomainManager;
};
VEK_IMPLEMENT_CLASS(VEKOomFreshManager, VEKIMaterialDomainInfo, VEKClassKindImplementation,
                    VEK_NULL_LATE_TYPE, "VEKOomTests")

class VEKOomFreshExtension : public VEKFakeAlias {
  VEK_DECLARE_CLASS_OPERATIONS(VEKOomFreshExtension)
};
VEK_IMPLEMENT_CLASS(VEKOomFreshExtension, VEKIAlias, VEKClassKindImplementation, VEK_NULL_LATE_TYPE,
                    "VEKOomTests")

namespace {

// --- The registry -------------------------------------------------------------

VEKFakeIntegration Integration(const char* iType) {
  VEKFakeIntegration integration;
  integration.type = iType;
  integration.appFeature = "Feature";
  integration.catalog = "VEKOomTest";
  integration.nlsKey = "Key";
  integration.navIcon = "I_Nav";
  integration.navIcon32 = "I_Nav_32x32";
  return integration;
}

// What the registry meets, made before the first test and kept until the
// last: all three extension candidates have a manager (the example plugin's,
// and fakes for the other two), and the built-in disciplines have knowledge
// types.
class RegistryEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    _plugin = dlopen(VEK_SAMPLE_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(_plugin, nullptr) << dlerror();
    _rdm.emplace("dsc_matref_rep_RDM_DAV_MaterialDomainManager", Integration("RDM"));
    _zelvo.emplace("dsc_matref_rep_Zelvo_MaterialDomainManager", Integration("Zelvo"));
    for (const VEKUnicodeString* disc : kBuiltInDisciplines) {
      types.push_back(VEKMakeKnowledgeType(disc->ConvertToChar()));
      _knowledge.push_back(std::make_unique<VEKMatFrameworkRegistration::ScopedKnowledgeType>(
          disc->ConvertToChar(), types.back().Get()));
    }
  }
  void TearDown() override {
    _knowledge.clear();
    types.clear();
    _zelvo.reset();
    _rdm.reset();
  }

  static constexpr const VEKUnicodeString* kBuiltInDisciplines[] = {
      &VEKMatRepRenderingDisc, &VEKMatRepDraftingDisc, &VEKMatRepAnalysisDisc,
      &VEKMatRepCompositeDisc, &VEKMatRepXirOptionsDisc};
  std::vector<VEKIType_var> types;

 private:
  // Kept loaded: the registry's rows may come from it.
  void* _plugin = nullptr;
  std::optional<VEKScopedFakeDomainManager> _rdm, _zelvo;
  std::vector<std::unique_ptr<VEKMatFrameworkRegistration::ScopedKnowledgeType>> _knowledge;
};

RegistryEnvironment* const gRegistryEnvironment =
    static_cast<RegistryEnvironment*>(testing::AddGlobalTestEnvironment(new RegistryEnvironment));

// The table of a complete build: five built-in rows with their knowledge
// types, then the three extension rows in candidate order.
void ExpectCompleteRegistry(const VEKMDI& iRegistry) {
  ASSERT_EQ(iRegistry.Size(), 8);
  for (int i = 1; i <= 5; ++i)
    EXPECT_EQ(iRegistry.LqeType(i).Get(),
              gRegistryEnvironment->types[static_cast<std::size_t>(i) - 1].Get())
        << "row " << i;
  const char* const kExtensions[][2] = {{"dsc_matref_rep_Sample", "Sample"},
                                        {"dsc_matref_rep_RDM_DAV", "RDM"},
                                        {"dsc_matref_rep_Zelvo", "Zelvo"}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(iRegistry.Disc(6 + i), kExtensions[i][0]);
    EXPECT_EQ(iRegistry.Type(6 + i), kExtensions[i][1]);
  }
  EXPECT_EQ(iRegistry.Nls(6), "Sample");
  EXPECT_EQ(iRegistry.Nls(1), "Rendering");
}

// The first build: std::bad_alloc and nothing kept, or the complete table;
// the next call builds the complete table.
void RegistryFirstBuild(VEKOomAttempt& ioAttempt) {
  const VEKOomAnswer answer = ioAttempt.Armed([] { VEKMDI::GetSingle(); });
  if (answer == VEKOomAnswer::kReturned) {
    ExpectCompleteRegistry(VEKMDI::GetSingle());
    ioAttempt.Complete();
    return;
  }
  EXPECT_EQ(answer, VEKOomAnswer::kBadAlloc);
  EXPECT_EQ(ioAttempt.LiveChange(), 0);
  ExpectCompleteRegistry(VEKMDI::GetSingle());
}

// The first build when an extension's manager is asked for its interface
// for the first time: the manager's out-of-memory is the build's, never a
// candidate without a manager (a row missing from a table that is kept).
void RegistryExtensionFirstQuery(VEKOomAttempt& ioAttempt) {
  ASSERT_EQ(VEKFindMetaObject("VEKOomFreshManager"), nullptr) << "asked before";
  const auto script = std::make_shared<VEKFakeManagerScript>();
  script->integration = Integration("Zelvo");
  const VEKSystemRegistration::ScopedImplementation fresh(
      "dsc_matref_rep_Zelvo_MaterialDomainManager", IID_VEKIMaterialDomainInfo,
      [script] { return static_cast<VEKBaseUnknown*>(new VEKOomFreshManager(script)); });
  RegistryFirstBuild(ioAttempt);
}

// The smallest query that shows it: an implementation made through a
// registered factory whose object's own query runs out of memory gives
// E_OUTOFMEMORY, not E_NOINTERFACE; the next query gives the interface.
void ExtensionFirstQuery(VEKOomAttempt& ioAttempt) {
  ASSERT_EQ(VEKFindMetaObject("VEKOomFreshExtension"), nullptr) << "asked before";
  const VEKSystemRegistration::ScopedImplementation made("VEKOomExtensionType", IID_VEKIAlias, [] {
    return static_cast<VEKBaseUnknown*>(new VEKOomFreshExtension);
  });
  const VEKBaseUnknown_var owner(new VEKObject("VEKOomExtensionType", nullptr), VEKAdoptRef);
  ASSERT_TRUE(owner);
  void* found = nullptr;
  HRESULT rc = S_OK;
  ASSERT_EQ(ioAttempt.Armed([&] { rc = owner->QueryInterface(IID_VEKIAlias, &found); }),
            VEKOomAnswer::kReturned);
  if (rc == S_OK) {
    ASSERT_NE(found, nullptr);
    static_cast<VEKBaseUnknown*>(found)->Release();
    ioAttempt.Complete();
  } else {
    EXPECT_EQ(rc, E_OUTOFMEMORY);
    EXPECT_EQ(found, nullptr);
  }
  ASSERT_EQ(owner->QueryInterface(IID_VEKIAlias, &found), S_OK);
  static_cast<VEKBaseUnknown*>(found)->Release();
}

// The manager of a row's discipline, whose type also has a manager of its
// own: null when no memory is given, never the type's manager instead.
void DomainInfo(VEKOomAttempt& ioAttempt) {
  const VEKMDI& registry = VEKMDI::GetSingle();
  const VEKScopedFakeDomainManager byDisc("dsc_matref_rep_Rendering_MaterialDomainManager",
                                          Integration("ByDiscipline"));
  const VEKScopedFakeDomainManager byType("Rendering_MaterialDomainManager", Integration("ByType"));
  VEKIMaterialDomainInfo* found = nullptr;
  const VEKOomAnswer answer = ioAttempt.Armed([&] { found = registry.DomainInfo(1); });
  EXPECT_EQ(answer, VEKOomAnswer::kReturned);
  EXPECT_EQ(byType.Made(), 0) << "the type's manager stood in for the discipline's";
  if (found != nullptr) {
    EXPECT_EQ(byDisc.Made(), 1);
    found->Release();
    ioAttempt.Complete();
  } else {
    EXPECT_EQ(ioAttempt.LiveChange(), 0);
  }
  VEKIMaterialDomainInfo* next = registry.DomainInfo(1);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(byType.Made(), 0);
  next->Release();
}

// --- The material bag NLS info --------------------------------------------------

// The first call: the fatal error "AssertionFailed:m_data" with nothing made,
// or the instance; the next call makes the instance, once for the process.
void BagNLSInfoFirstCall(VEKOomAttempt& ioAttempt) {
  const std::size_t instances = VEKSystemTestKit::LiveObjectCount("VEKMatBagNLSInfo");
  VEKIOmbLifeCycleOwnerNLSInfo* info = nullptr;
  const VEKOomAnswer answer = ioAttempt.Armed([&] { info = &VEKMatBagNLSInfo::GetInfo(); });
  if (answer == VEKOomAnswer::kReturned) {
    EXPECT_EQ(VEKSystemTestKit::LiveObjectCount("VEKMatBagNLSInfo"), instances + 1);
    EXPECT_EQ(info, &VEKMatBagNLSInfo::GetInfo());
    ioAttempt.Complete();
    return;
  }
  ASSERT_EQ(answer, VEKOomAnswer::kFatalError);
  EXPECT_EQ(ioAttempt.FatalError().assertion, "AssertionFailed:m_data");
  EXPECT_EQ(ioAttempt.FatalError().file,
            "VEKMatInterfaces\\VEKMatIntfServices.m\\src\\VEKMatBagNLSInfo");
  EXPECT_EQ(ioAttempt.FatalError().line, 51);
  EXPECT_EQ(ioAttempt.LiveChange(), 0);
  VEKIOmbLifeCycleOwnerNLSInfo& next = VEKMatBagNLSInfo::GetInfo();
  EXPECT_EQ(&next, &VEKMatBagNLSInfo::GetInfo());
  EXPECT_EQ(VEKSystemTestKit::LiveObjectCount("VEKMatBagNLSInfo"), instances + 1);
}

// --- Notifications ----------------------------------------------------------------


// Made with memory and held by the test alone.
struct Components {
  VEKTypedVar<VEKIMatNewMaterialSupport> support = Adopt(new VEKFakeMaterialSupport);
  VEKTypedVar<VEKIPLMProducts> context = Adopt(new VEKFakeProducts);

  template <class T>
  static VEKTypedVar<T> Adopt(T* iMade) {
    VEKTypedVar<T> held(iMade);
    iMade->Release();
    return held;
  }
};

VEKBaseUnknown* StoredSupport(VEKAppliedMatNotif& ioNotif) {
  VEKIMatNewMaterialSupport* found = nullptr;
  if (FAILED(ioNotif.GetSupport(found))) return nullptr;
  found->Release();
  return found;
}

VEKBaseUnknown* StoredContext(VEKAppliedMatNotif& ioNotif) {
  VEKIPLMProducts* found = nullptr;
  if (FAILED(ioNotif.GetContext(found))) return nullptr;
  found->Release();
  return found;
}

// A setter replacing what is stored: S_OK with the new one stored, or
// E_OUTOFMEMORY with the old one kept.
template <class Interface>
void Setter(VEKOomAttempt& ioAttempt, HRESULT (VEKAppliedMatNotif::*iSet)(Interface*),
            VEKBaseUnknown* (*iStored)(VEKAppliedMatNotif&),
            VEKTypedVar<Interface> Components::*iMember) {
  const Components before, after;
  VEKAppMatAddNotif notif;
  ASSERT_EQ((notif.*iSet)((before.*iMember).Get()), S_OK);
  HRESULT rc = S_OK;
  const VEKOomAnswer answer = ioAttempt.Armed([&] { rc = (notif.*iSet)((after.*iMember).Get()); });
  ASSERT_EQ(answer, VEKOomAnswer::kReturned);
  if (rc == S_OK) {
    EXPECT_EQ(iStored(notif), (after.*iMember).Get());
    ioAttempt.Complete();
  } else {
    EXPECT_EQ(rc, E_OUTOFMEMORY);
    EXPECT_EQ(iStored(notif), (before.*iMember).Get());
    EXPECT_EQ((notif.*iSet)((after.*iMember).Get()), S_OK);
    EXPECT_EQ(iStored(notif), (after.*iMember).Get());
  }
}

void SetSupport(VEKOomAttempt& ioAttempt) {
  Setter(ioAttempt, &VEKAppliedMatNotif::SetSupport, &StoredSupport, &Components::support);
}

void SetContext(VEKOomAttempt& ioAttempt) {
  Setter(ioAttempt, &VEKAppliedMatNotif::SetContext, &StoredContext, &Components::context);
}

// iNotif holds iType and both of iComponents.
void ExpectHolds(VEKAppliedMatNotif& iNotif, VEKMatAppliedType iType,
                 const Components& iComponents) {
  VEKMatAppliedType type = VEKMatAppliedType(-1);
  EXPECT_EQ(iNotif.GetType(type), S_OK);
  EXPECT_EQ(type, iType);
  EXPECT_EQ(StoredSupport(iNotif), iComponents.support.Get());
  EXPECT_EQ(StoredContext(iNotif), iComponents.context.Get());
}

void Fill(VEKAppliedMatNotif& ioNotif, VEKMatAppliedType iType, const Components& iComponents) {
  ASSERT_EQ(ioNotif.SetType(iType), S_OK);
  ASSERT_EQ(ioNotif.SetSupport(iComponents.support.Get()), S_OK);
  ASSERT_EQ(ioNotif.SetContext(iComponents.context.Get()), S_OK);
}

// A whole copy, or std::bad_alloc with no copy and nothing left of it; the
// next copy with memory is whole.
void NotificationCopy(VEKOomAttempt& ioAttempt) {
  const Components components;
  VEKAppMatAddNotif source;
  Fill(source, VEKMatAppliedType(2), components);
  std::optional<VEKAppMatAddNotif> copy;
  const VEKOomAnswer answer = ioAttempt.Armed([&] { copy.emplace(source); });
  if (answer == VEKOomAnswer::kReturned) {
    ExpectHolds(*copy, VEKMatAppliedType(2), components);
    ioAttempt.Complete();
  } else {
    EXPECT_EQ(answer, VEKOomAnswer::kBadAlloc);
    EXPECT_FALSE(copy.has_value());
    EXPECT_EQ(ioAttempt.LiveChange(), 0);
  }
  ExpectHolds(source, VEKMatAppliedType(2), components);
  VEKAppMatAddNotif next(source);
  ExpectHolds(next, VEKMatAppliedType(2), components);
}

// The target takes the source's type, support and context whole, or
// std::bad_alloc leaves it as it was; assigning a notification to itself
// keeps all three either way.
void Assignment(VEKOomAttempt& ioAttempt, bool iToItself) {
  const Components components, replaced;
  VEKAppMatAddNotif source, target;
  Fill(source, VEKMatAppliedType(2), components);
  Fill(target, VEKMatAppliedType(0), replaced);
  VEKAppMatAddNotif& assigned = iToItself ? target : source;
  const Components& expected = iToItself ? replaced : components;
  const VEKMatAppliedType expectedType = iToItself ? VEKMatAppliedType(0) : VEKMatAppliedType(2);
  const VEKOomAnswer answer = ioAttempt.Armed([&] { target = assigned; });
  if (answer == VEKOomAnswer::kReturned) {
    ExpectHolds(target, expectedType, expected);
    ioAttempt.Complete();
  } else {
    EXPECT_EQ(answer, VEKOomAnswer::kBadAlloc);
    EXPECT_EQ(ioAttempt.LiveChange(), 0);
    ExpectHolds(target, VEKMatAppliedType(0), replaced);
  }
  target = assigned;
  ExpectHolds(target, expectedType, expected);
}

void NotificationAssignment(VEKOomAttempt& ioAttempt) { Assignment(ioAttempt, false); }
void NotificationSelfAssignment(VEKOomAttempt& ioAttempt) { Assignment(ioAttempt, true); }

// --- The platform's query ----------------------------------------------------------

// The first query of a class, in a fresh process, builds its meta-class and
// that of its interface: S_OK with the object itself, or E_OUTOFMEMORY with
// a null out-pointer, never an exception; the next query succeeds.
void PlatformFirstQuery(VEKOomAttempt& ioAttempt, bool iByName) {
  ASSERT_EQ(VEKFindMetaObject("VEKOomUntouchedImpl"), nullptr) << "asked before";
  const VEKBaseUnknown_var object(new VEKOomUntouchedImpl, VEKAdoptRef);
  ASSERT_TRUE(object);
  const auto query = [&](void*& oFound) {
    return iByName ? object->QueryInterface("VEKOomUntouched", &oFound)
                   : object->QueryInterface(IID_VEKOomUntouched, &oFound);
  };
  void* found = &found;
  HRESULT rc = S_OK;
  ASSERT_EQ(ioAttempt.Armed([&] { rc = query(found); }), VEKOomAnswer::kReturned);
  if (rc == S_OK) {
    EXPECT_EQ(found, object.Get());
    if (found != nullptr) static_cast<VEKBaseUnknown*>(found)->Release();
    ioAttempt.Complete();
  } else {
    EXPECT_EQ(rc, E_OUTOFMEMORY);
    EXPECT_EQ(found, nullptr);
  }
  EXPECT_EQ(VEKRefCountOf(object.Get()), 1u);
  ASSERT_EQ(query(found), S_OK);
  EXPECT_EQ(found, object.Get());
  static_cast<VEKBaseUnknown*>(found)->Release();
}

// A getter whose query is the first of the stored object's class, in a fresh
// process: the class's meta-class is built on the way. S_OK with the
// interface, or E_OUTOFMEMORY with a null out-pointer; no reference kept.
template <class Interface, class Component>
void FirstQueryGetter(VEKOomAttempt& ioAttempt, const char* iClassName,
                      HRESULT (VEKAppliedMatNotif::*iSet)(Interface*),
                      HRESULT (VEKAppliedMatNotif::*iGet)(Interface*&)) {
  ASSERT_EQ(VEKFindMetaObject(iClassName), nullptr) << "asked before";
  const VEKTypedVar<Interface> component = Components::Adopt<Interface>(new Component);
  VEKAppMatAddNotif notif;
  ASSERT_EQ((notif.*iSet)(component.Get()), S_OK);
  Interface* found = nullptr;
  HRESULT rc = S_OK;
  const VEKOomAnswer answer = ioAttempt.Armed([&] { rc = (notif.*iGet)(found); });
  ASSERT_EQ(answer, VEKOomAnswer::kReturned);
  if (rc == S_OK) {
    EXPECT_EQ(found, component.Get());
    if (found != nullptr) found->Release();
    ioAttempt.Complete();
  } else {
    EXPECT_EQ(rc, E_OUTOFMEMORY);
    EXPECT_EQ(found, nullptr);
  }
  EXPECT_EQ(VEKRefCountOf(component.Get()), 1u) << "a reference was lost";
  ASSERT_EQ((notif.*iGet)(found), S_OK);
  EXPECT_EQ(found, component.Get());
  found->Release();
}

void NotificationGetSupportFirstQuery(VEKOomAttempt& ioAttempt) {
  FirstQueryGetter<VEKIMatNewMaterialSupport, VEKOomFirstQuerySupport>(
      ioAttempt, "VEKOomFirstQuerySupport", &VEKAppliedMatNotif::SetSupport,
      &VEKAppliedMatNotif::GetSupport);
}

void NotificationGetContextFirstQuery(VEKOomAttempt& ioAttempt) {
  FirstQueryGetter<VEKIPLMProducts, VEKOomFirstQueryProducts>(ioAttempt, "VEKOomFirstQueryProducts",
                                                              &VEKAppliedMatNotif::SetContext,
                                                              &VEKAppliedMatNotif::GetContext);
}

// --- The environment manager --------------------------------------------------

using EnvState = std::vector<std::pair<std::string, std::string>>;

// Every registered name with its session value, in order. A name that has
// lost step with its values shows here as a changed value.
EnvState Env() {
  EnvState state;
  const VEKListValVEKUnicodeString names = VEKMatEnvVariableMgr::GetListOfEnvVar();
  for (int i = 1; i <= names.Size(); ++i)
    state.emplace_back(names[i].Text(), VEKMatEnvVariableMgr::Get(names[i]).Text());
  for (std::size_t i = 0; i < state.size(); ++i)
    for (std::size_t j = i + 1; j < state.size(); ++j)
      EXPECT_NE(state[i].first, state[j].first) << "listed twice";
  return state;
}

EnvState With(EnvState iState, const std::string& iName, const std::string& iValue) {
  iState.emplace_back(iName, iValue);
  return iState;
}

const char kEnvName[] = "VEK_OOM_PROBE";
const char kEnvValue[] = "an environment value long enough to need its own allocation";
const char kSessionValue[] = "a session value long enough to need its own allocation too";

// The probe variable is in the environment and not registered.
void Unregistered() {
  ASSERT_EQ(setenv(kEnvName, kEnvValue, 1), 0);
  ASSERT_EQ(VEKMatEnvVariableMgr::Set(kEnvName, VEKMatEnvEraseVariable), S_OK);
}

// An operation that registers the unknown probe: std::bad_alloc with the
// lists as before (or with the probe registered whole), or the lists one
// name longer and the operation's answer.
void Registering(VEKOomAttempt& ioAttempt, const std::function<bool()>& iOperation,
                 const std::string& iValue) {
  Unregistered();
  const EnvState before = Env();
  bool answered = false;
  const VEKOomAnswer answer = ioAttempt.Armed([&] { answered = iOperation(); });
  if (answer == VEKOomAnswer::kReturned) {
    EXPECT_TRUE(answered);
    EXPECT_EQ(Env(), With(before, kEnvName, iValue));
    ioAttempt.Complete();
  } else {
    // Memory may also run out once the name is registered, while the
    // answer is made: the registration then stands, whole.
    EXPECT_EQ(answer, VEKOomAnswer::kBadAlloc);
    const EnvState after = Env();
    EXPECT_TRUE(after == before || after == With(before, kEnvName, kEnvValue))
        << testing::PrintToString(after);
    EXPECT_TRUE(iOperation());
    EXPECT_EQ(Env(), With(before, kEnvName, iValue));
  }
  EXPECT_EQ(VEKMatEnvVariableMgr::Set(kEnvName, VEKMatEnvEraseVariable), S_OK);
  EXPECT_EQ(Env(), before);
}

void EnvGet(VEKOomAttempt& ioAttempt) {
  Registering(
      ioAttempt, [] { return VEKMatEnvVariableMgr::Get(kEnvName) == kEnvValue; }, kEnvValue);
}

void EnvIsDefined(VEKOomAttempt& ioAttempt) {
  Registering(
      ioAttempt, [] { return VEKMatEnvVariableMgr::IsDefined(kEnvName); }, kEnvValue);
}

void EnvSetUnknown(VEKOomAttempt& ioAttempt) {
  Registering(
      ioAttempt, [] { return VEKMatEnvVariableMgr::Set(kEnvName, kSessionValue) == S_OK; },
      kSessionValue);
}

// An operation on the registered probe: std::bad_alloc with the lists as
// before, or the lists as iAfter gives them.
void OnRegistered(VEKOomAttempt& ioAttempt, const std::function<bool()>& iOperation,
                  const std::function<EnvState(const EnvState&)>& iAfter) {
  Unregistered();
  ASSERT_EQ(VEKMatEnvVariableMgr::Get(kEnvName), kEnvValue);
  const EnvState before = Env();
  bool answered = false;
  const VEKOomAnswer answer = ioAttempt.Armed([&] { answered = iOperation(); });
  if (answer == VEKOomAnswer::kReturned) {
    EXPECT_TRUE(answered);
    EXPECT_EQ(Env(), iAfter(before));
    ioAttempt.Complete();
  } else {
    EXPECT_EQ(answer, VEKOomAnswer::kBadAlloc);
    EXPECT_EQ(Env(), before);
    EXPECT_TRUE(iOperation());
    EXPECT_EQ(Env(), iAfter(before));
  }
  EXPECT_EQ(VEKMatEnvVariableMgr::Set(kEnvName, VEKMatEnvEraseVariable), S_OK);
}

void EnvSetKnown(VEKOomAttempt& ioAttempt) {
  OnRegistered(
      ioAttempt, [] { return VEKMatEnvVariableMgr::Set(kEnvName, kSessionValue) == S_OK; },
      [](EnvState iState) {
        iState.back().second = kSessionValue;
        return iState;
      });
}

void EnvErase(VEKOomAttempt& ioAttempt) {
  OnRegistered(
      ioAttempt, [] { return VEKMatEnvVariableMgr::Set(kEnvName, VEKMatEnvEraseVariable) == S_OK; },
      [](EnvState iState) {
        iState.pop_back();
        return iState;
      });
}

void EnvGetListOfEnvVar(VEKOomAttempt& ioAttempt) {
  Unregistered();
  ASSERT_EQ(VEKMatEnvVariableMgr::Get(kEnvName), kEnvValue);
  const VEKListValVEKUnicodeString before = VEKMatEnvVariableMgr::GetListOfEnvVar();
  std::optional<VEKListValVEKUnicodeString> list;
  const VEKOomAnswer answer =
      ioAttempt.Armed([&] { list.emplace(VEKMatEnvVariableMgr::GetListOfEnvVar()); });
  if (answer == VEKOomAnswer::kReturned) {
    EXPECT_TRUE(*list == before);
    ioAttempt.Complete();
  } else {
    EXPECT_EQ(answer, VEKOomAnswer::kBadAlloc);
  }
  EXPECT_TRUE(VEKMatEnvVariableMgr::GetListOfEnvVar() == before);
  EXPECT_EQ(VEKMatEnvVariableMgr::Set(kEnvName, VEKMatEnvEraseVariable), S_OK);
}

// With none of the known names registered: std::bad_alloc leaves the names
// registered before the failure, in order and each with its value; the next
// call registers the rest.
void EnvInitialize(VEKOomAttempt& ioAttempt) {
  for (const char* name : vek_env_test::kKnownVariables)
    ASSERT_EQ(VEKMatEnvVariableMgr::Set(name, VEKMatEnvEraseVariable), S_OK);
  const EnvState before = Env();
  EnvState complete = before;
  for (const char* name : vek_env_test::kKnownVariables) {
    const char* value = std::getenv(name);
    complete.emplace_back(name, value != nullptr ? value : "");
  }
  const VEKOomAnswer answer = ioAttempt.Armed([] { VEKMatEnvVariableMgr::Initialize(); });
  const EnvState after = Env();
  if (answer == VEKOomAnswer::kReturned) {
    EXPECT_EQ(after, complete);
    ioAttempt.Complete();
    return;
  }
  EXPECT_EQ(answer, VEKOomAnswer::kBadAlloc);
  ASSERT_LE(after.size(), complete.size());
  EXPECT_EQ(after, EnvState(complete.begin(), complete.begin() + after.size()));
  VEKMatEnvVariableMgr::Initialize();
  EXPECT_EQ(Env(), complete);
}

// --- Message catalogs ------------------------------------------------------------

// A catalog read on a search path of its own: std::bad_alloc, after which
// nothing of the catalog is cached, or the text; the next call reads it whole.
void CatalogRead(VEKOomAttempt& ioAttempt) {
  std::string directory = testing::TempDir() + "VEKOutOfMemoryTest.XXXXXX";
  ASSERT_NE(mkdtemp(directory.data()), nullptr);
  {
    std::ofstream file(directory + "/VEKOomCatalog.nls");
    file << "// Texts read under an allocation failure.\n"
         << "First = \"The first text, long enough to be allocated\";\n";
    for (int i = 0; i < 20; ++i) file << "Key" << i << " = \"Text " << i << "\";\n";
    file << "Last = \"The last text, with /P1 in it\";\n";
  }
  ASSERT_EQ(setenv("VEK_MSGCATALOG_PATH", directory.c_str(), 1), 0);
  const VEKUnicodeString parameter("a parameter long enough to be allocated as well");
  const std::string expected = "The last text, with " + parameter.Text() + " in it";
  const auto read = [&] {
    return VEKMsgCatalog::BuildMessage("VEKOomCatalog", "Last", &parameter, 1, VEKUnicodeString(),
                                       nullptr)
        .Text();
  };
  std::string text;
  const VEKOomAnswer answer = ioAttempt.Armed([&] { text = read(); });
  if (answer == VEKOomAnswer::kReturned) {
    EXPECT_EQ(text, expected);
    if (text == expected) ioAttempt.Complete();
  } else {
    EXPECT_EQ(answer, VEKOomAnswer::kBadAlloc);
  }
  EXPECT_EQ(read(), expected);
  EXPECT_EQ(VEKMsgCatalog::BuildMessage("VEKOomCatalog", "First", nullptr, 0, VEKUnicodeString(),
                                        nullptr),
            "The first text, long enough to be allocated");
  ASSERT_EQ(unsetenv("VEK_MSGCATALOG_PATH"), 0);
  std::remove((directory + "/VEKOomCatalog.nls").c_str());
  rmdir(directory.c_str());
}

// --- The service facades -----------------------------------------------------------

using PT = VEKMaterialProtectedTools;
using MT = VEKMaterialTools;
using VEKSystemRegistration::ScopedComponentFactory;
using VEKSystemRegistration::ScopedImplementation;

// A factory that makes a new Fake for every request, so that making the
// service allocates; iScript sets the new fake's answers.
template <class Fake>
VEKSystemRegistration::ObjectFactory MakesNew(std::function<void(Fake&)> iScript = {}) {
  return [iScript]() -> VEKBaseUnknown* {
    auto* made = new Fake;
    if (made != nullptr && iScript) iScript(*made);
    return made;
  };
}

// One facade call. `call` runs the facade alone (the only code armed) and
// gives its answer; `reset` puts the caller's outputs back as they are
// before a call; `servedOutputs` checks what a call that reached the service
// left, and releases what it handed out; `untouched` checks that the outputs
// are as `reset` left them.
struct FacadeCall {
  std::function<long long()> call;
  long long served;                // the answer when the service was made
  std::vector<long long> missing;  // the documented answers when it could not be
  std::function<void()> reset = [] {};
  std::function<bool()> servedOutputs = [] { return true; };
  std::function<bool()> untouched = [] { return true; };
  // Objects the facade keeps for the process once served: a held manager.
  std::size_t kept = 0;
};

// A facade that makes its service for the call: the documented answer for a
// missing service, with the outputs untouched and nothing left alive, or the
// service's answer; the next call with memory reaches the service.
void Facade(VEKOomAttempt& ioAttempt, const FacadeCall& iCall) {
  const std::size_t live = VEKSystemTestKit::LiveObjectCount();
  iCall.reset();
  long long answer = 0;
  ASSERT_EQ(ioAttempt.Armed([&] { answer = iCall.call(); }), VEKOomAnswer::kReturned);
  if (answer == iCall.served) {
    EXPECT_TRUE(iCall.servedOutputs());
    ioAttempt.Complete();
  } else {
    EXPECT_NE(std::find(iCall.missing.begin(), iCall.missing.end(), answer), iCall.missing.end())
        << "answered " << answer;
    EXPECT_TRUE(iCall.untouched());
    EXPECT_EQ(ioAttempt.LiveChange(), 0);
  }
  iCall.reset();
  EXPECT_EQ(iCall.call(), iCall.served);
  EXPECT_TRUE(iCall.servedOutputs());
  EXPECT_EQ(VEKSystemTestKit::LiveObjectCount(), live + iCall.kept);
}

template <class Fake>
bool IsNewFake(VEKBaseUnknown* iObject) {
  return dynamic_cast<Fake*>(iObject) != nullptr && VEKRefCountOf(iObject) == 1;
}

// A facade that fills the caller's pointer: on a missing service it holds
// iBefore still; when served, what iServedOut accepts, with the caller's
// reference.
template <class I>
void OutPointer(VEKOomAttempt& ioAttempt, const std::function<HRESULT(I*&)>& iFacade, I* iBefore,
                HRESULT iServed, std::vector<long long> iMissing,
                const std::function<bool(I*)>& iServedOut) {
  I* out = iBefore;
  Facade(ioAttempt, {[&] { return static_cast<long long>(iFacade(out)); }, iServed,
                     std::move(iMissing), [&] { out = iBefore; },
                     [&] {
                       if (out == nullptr || out == iBefore) return false;
                       const bool expected = iServedOut(out);
                       out->Release();
                       out = iBefore;
                       return expected;
                     },
                     [&] { return out == iBefore; }});
}

// The out-pointer getters: the making's failure (E_FAIL for a factory that
// made nothing, E_OUTOFMEMORY for no memory on the way) with the pointer as
// it was, never cleared; else a new Fake.
template <class Fake, class I>
void OutGetter(VEKOomAttempt& ioAttempt, const char* iName, HRESULT (*iFacade)(I*&)) {
  const ScopedComponentFactory made(iName, MakesNew<Fake>());
  Fake before;
  OutPointer<I>(ioAttempt, iFacade, &before, S_OK, {E_FAIL, E_OUTOFMEMORY}, &IsNewFake<Fake>);
}

// The handle getters: a null handle, or a new Fake held by the handle alone.
template <class Fake, class I>
void HandleGetter(VEKOomAttempt& ioAttempt, const char* iName, VEKTypedVar<I> (*iFacade)()) {
  const ScopedComponentFactory made(iName, MakesNew<Fake>());
  VEKTypedVar<I> got;
  Facade(ioAttempt, {[&] {
                       got = iFacade();
                       return got ? 1LL : 0LL;
                     },
                     1,
                     {0},
                     [&] { got = VEKTypedVar<I>(); },
                     [&] {
                       const bool made = IsNewFake<Fake>(got.Get());
                       got = VEKTypedVar<I>();
                       return made;
                     }});
}

// A held manager's first call, in a fresh process: a null handle with
// nothing kept, or a new Fake that is held from then on (the next call gives
// the same one, and the library keeps a reference of its own).
template <class Fake, class I>
void HeldManager(VEKOomAttempt& ioAttempt, const char* iName, VEKTypedVar<I> (*iFacade)()) {
  const ScopedComponentFactory made(iName, MakesNew<Fake>());
  VEKTypedVar<I> got;
  Facade(ioAttempt, {[&] {
                       got = iFacade();
                       return got ? 1LL : 0LL;
                     },
                     1,
                     {0},
                     [&] { got = VEKTypedVar<I>(); },
                     [&] {
                       // The library's reference and the caller's.
                       const bool held = dynamic_cast<Fake*>(got.Get()) != nullptr &&
                                         VEKRefCountOf(got.Get()) == 2 &&
                                         iFacade().Get() == got.Get();
                       got = VEKTypedVar<I>();
                       return held;
                     },
                     [] { return true; },
                     1});
}

// The refresh manager's state queries, in a fresh process: 0 while the
// manager cannot be had, else the byte its own query gives.
void RefreshManagerQuery(VEKOomAttempt& ioAttempt, unsigned char (*iFacade)(), long long iServed) {
  const ScopedComponentFactory made(kVEKMatVisuRefreshManager,
                                    MakesNew<VEKFakeVisuRefreshManager>([](auto& ioManager) {
                                      ioManager.transactionOpen = 1;
                                      ioManager.switchEngineOn = 2;
                                    }));
  Facade(ioAttempt, {[&] { return static_cast<long long>(iFacade()); },
                     iServed,
                     {0},
                     [] {},
                     [] { return true; },
                     [] { return true; },
                     1});
}

// The domain services' facades: E_FAIL with the out-pointer as it was, or
// the service's own result (S_FALSE here) and the object it handed out.
struct DomainServices {
  DomainServices()
      : made(kVEKMatDomainServices, MakesNew<VEKFakeDomainServices>([this](auto& ioServices) {
               ioServices.result = S_FALSE;
               ioServices.domain = domain.Get();
               ioServices.feature = &feature;
               ioServices.instance = &instance;
             })) {}

  template <class I>
  void Row(VEKOomAttempt& ioAttempt, const std::function<HRESULT(I*&)>& iFacade, I* iBefore,
           HRESULT iServed, I* iHandedOut) {
    OutPointer<I>(ioAttempt, iFacade, iBefore, iServed, {E_FAIL},
                  [iHandedOut](I* iOut) { return iOut == iHandedOut; });
  }

  const VEKTypedVar<VEKFakeDomain> domain = VEKMakeFakeDomain();
  const VEKTypedVar<VEKFakeDomain> sentinelDomain = VEKMakeFakeDomain();
  VEKFakeSpecObject feature, sentinelFeature, specObject;
  VEKFakeNavEntity instance, sentinelInstance;
  VEKFakeDomainContent content;
  const ScopedComponentFactory made;
};

void FacadeGetDomainOfContent(VEKOomAttempt& ioAttempt) {
  DomainServices services;
  services.Row<VEKIMaterialDomain>(
      ioAttempt,
      [&](VEKIMaterialDomain*& oDomain) { return MT::GetDomain(&services.content, oDomain); },
      services.sentinelDomain.Get(), S_FALSE, services.domain.Get());
}

void FacadeGetDomainOfSpec(VEKOomAttempt& ioAttempt) {
  DomainServices services;
  services.Row<VEKIMaterialDomain>(
      ioAttempt,
      [&](VEKIMaterialDomain*& oDomain) { return PT::GetDomain(&services.specObject, oDomain); },
      services.sentinelDomain.Get(), S_FALSE, services.domain.Get());
}

// Answers S_OK for the feature handed out, whatever the service answered.
void FacadeGetRootFeature(VEKOomAttempt& ioAttempt) {
  DomainServices services;
  services.Row<VEKISpecObject>(
      ioAttempt,
      [&](VEKISpecObject*& oFeature) {
        return PT::GetRootFeature(services.domain.Get(), oFeature);
      },
      &services.sentinelFeature, S_OK, &services.feature);
}

void FacadeGetDomainInstance(VEKOomAttempt& ioAttempt) {
  DomainServices services;
  services.Row<VEKIPLMNavEntity>(
      ioAttempt,
      [&](VEKIPLMNavEntity*& oInstance) {
        return MT::GetDomainInstance(services.domain.Get(), oInstance);
      },
      &services.sentinelInstance, S_FALSE, &services.instance);
}

// The reference factory's pointer must be null on entry, and stays null
// (E_FAIL) when the factory cannot be made.
void FacadeGetMaterialFactory(VEKOomAttempt& ioAttempt) {
  const ScopedComponentFactory made(kVEKMRCFactory, MakesNew<VEKFakeReferenceFactory>());
  OutPointer<VEKIMaterialReferenceFactory>(ioAttempt, &MT::GetMaterialFactory, nullptr, S_OK,
                                           {E_FAIL}, &IsNewFake<VEKFakeReferenceFactory>);
}

// The visualisation services' facades: E_UNEXPECTED with the layer as it was.
void FacadeComputeMaterialLayer(VEKOomAttempt& ioAttempt) {
  const ScopedComponentFactory made(kVEKMatVisuServices, MakesNew<VEKFakeVisuServices>());
  unsigned int layer = 77;
  Facade(ioAttempt, {[&] {
                       return static_cast<long long>(PT::ComputeMaterialLayer(
                           nullptr, nullptr, VEKMatAppliedOnProduct, layer));
                     },
                     S_OK,
                     {E_UNEXPECTED},
                     [&] { layer = 77; },
                     [&] { return layer == 0; },
                     [&] { return layer == 77; }});
}

void FacadeComputeStickerLayerForVisu(VEKOomAttempt& ioAttempt) {
  const ScopedComponentFactory made(kVEKMatVisuServices,
                                    MakesNew<VEKFakeVisuServices>([](auto& ioServices) {
                                      ioServices.result = S_FALSE;
                                      ioServices.layer = 5;
                                    }));
  unsigned int layer = 77;
  Facade(ioAttempt, {[&] {
                       return static_cast<long long>(
                           PT::ComputeStickerLayerForVisu(nullptr, nullptr, nullptr, layer));
                     },
                     S_FALSE,
                     {E_UNEXPECTED},
                     [&] { layer = 77; },
                     [&] { return layer == 5; },
                     [&] { return layer == 77; }});
}

VEKRawCollint Ints(std::initializer_list<int> iValues) {
  VEKRawCollint ints;
  for (int value : iValues) ints.Append(value);
  return ints;
}

// E_UNEXPECTED without the services, E_OUTOFMEMORY without memory for the
// copy; either way both collections are as they were.
void FacadeFlattenMaterialLayer(VEKOomAttempt& ioAttempt) {
  const ScopedComponentFactory made(kVEKMatVisuServices, MakesNew<VEKFakeVisuServices>());
  const VEKRawCollint input = Ints({1, 2, 3, 4}), output = Ints({9, 8});
  VEKRawCollint in, out;
  Facade(ioAttempt, {[&] { return static_cast<long long>(PT::FlattenMaterialLayer(in, out)); },
                     S_OK,
                     {E_UNEXPECTED, E_OUTOFMEMORY},
                     [&] {
                       in = input;
                       out = output;
                     },
                     [&] { return in == input && out == input; },
                     [&] { return in == input && out == output; }});
}

// The palette services, reached through the interface dictionary: E_FAIL
// when they cannot be made, else the service's answer.
void FacadeKillMaterialPalette(VEKOomAttempt& ioAttempt) {
  const ScopedImplementation palette(
      kVEKMatPaletteServices, IID_VEKIMatPaletteServices,
      MakesNew<VEKFakePaletteServices>([](auto& ioServices) { ioServices.result = S_FALSE; }));
  Facade(
      ioAttempt,
      {[] { return static_cast<long long>(PT::KillMaterialPalette(nullptr)); }, S_FALSE, {E_FAIL}});
}

// The scan finds nothing, so what the caller's lists held stays in both.
void FacadeScanCoreMaterials(VEKOomAttempt& ioAttempt) {
  const ScopedImplementation palette(
      kVEKMatPaletteServices, IID_VEKIMatPaletteServices,
      MakesNew<VEKFakePaletteServices>([](auto& ioServices) { ioServices.result = S_FALSE; }));
  VEKFakeSpecObject held;
  VEKListPtrVEKBaseUnknown cores, supports;
  const auto asHeld = [&](const VEKListPtrVEKBaseUnknown& iList) {
    return iList.Size() == 1 && iList[1] == &held;
  };
  Facade(ioAttempt,
         {[&] { return static_cast<long long>(PT::ScanCoreMaterials(nullptr, cores, supports)); },
          S_FALSE,
          {E_FAIL},
          [&] {
            cores.RemoveAll();
            supports.RemoveAll();
            cores.Append(&held);
            supports.Append(&held);
          },
          [&] { return asHeld(cores) && asHeld(supports); },
          [&] { return asHeld(cores) && asHeld(supports); }});
}

// The navigation bridge: E_FAIL when it cannot be made, else its answer,
// with the caller's list as it was.
void FacadeRemoveMaterials(VEKOomAttempt& ioAttempt) {
  const ScopedComponentFactory made(
      kVEKMatNavigationBridge,
      MakesNew<VEKFakeNavigationBridge>([](auto& ioBridge) { ioBridge.result = S_FALSE; }));
  VEKFakePLMComponent component;
  VEKListPtrVEKIPLMComponent components;
  components.Append(&component);
  const auto unchanged = [&] { return components.Size() == 1 && components[1] == &component; };
  Facade(ioAttempt, {[&] { return static_cast<long long>(MT::RemoveMaterials(components, 1)); },
                     S_FALSE,
                     {E_FAIL},
                     [] {},
                     unchanged,
                     unchanged});
}

// --- The table ----------------------------------------------------------------------

// --- Subscriptions ----------------------------------------------------------------

class OomSubscriber : public VEKEventSubscriber {
 public:
  int calls = 0;
};

void OnOomNotification(VEKEventSubscriber* iSubscriber, VEKBaseUnknown*, VEKNotification*, void*) {
  ++static_cast<OomSubscriber*>(iSubscriber)->calls;
}

HRESULT SubscribeOn(VEKBaseUnknown* iPublisher, OomSubscriber* iSubscriber,
                    VEKSubscriptionToken* oToken) {
  return VEKSubscribe(iPublisher, VEKAppliedMatNotif::MetaObject(), iSubscriber,
                      &OnOomNotification, nullptr, oToken);
}

// A subscription that a send reaches, or E_OUTOFMEMORY with nothing
// subscribed and a null token; the next subscription with memory is made.
// Publisher and subscriber are new each time, so that the blocks the table
// keeps beside them are made under the failure too.
void Subscribe(VEKOomAttempt& ioAttempt) {
  const VEKBaseUnknown_var publisher(new VEKFakeAlias, VEKAdoptRef);
  const VEKBaseUnknown_var holder(new OomSubscriber, VEKAdoptRef);
  auto* subscriber = static_cast<OomSubscriber*>(holder.Get());
  const std::size_t before = VEKLiveSubscriptionCount();
  // The meta-class's first retrieval is the library's, not the subscription's.
  VEKAppliedMatNotif::MetaObject();
  VEKSubscriptionToken token = 7;
  HRESULT rc = E_FAIL;
  EXPECT_EQ(ioAttempt.Armed([&] { rc = SubscribeOn(publisher.Get(), subscriber, &token); }),
            VEKOomAnswer::kReturned);
  VEKAppMatAddNotif added;
  if (rc == S_OK) {
    EXPECT_EQ(VEKSendNotification(publisher.Get(), &added), 1);
    VEKEndSubscription(token);
    ioAttempt.Complete();
  } else {
    EXPECT_EQ(rc, E_OUTOFMEMORY);
    EXPECT_EQ(token, 0u);
    EXPECT_EQ(VEKLiveSubscriptionCount(), before);
    EXPECT_EQ(VEKSendNotification(publisher.Get(), &added), 0);
    EXPECT_EQ(SubscribeOn(publisher.Get(), subscriber, &token), S_OK);
    EXPECT_EQ(VEKSendNotification(publisher.Get(), &added), 1);
    VEKEndSubscription(token);
  }
  EXPECT_EQ(VEKLiveSubscriptionCount(), before);
}

const VEKOomRow kRows[] = {
    {"RegistryFirstBuild", true, &RegistryFirstBuild},
    {"RegistryExtensionFirstQuery", true, &RegistryExtensionFirstQuery},
    {"ExtensionFirstQuery", true, &ExtensionFirstQuery},
    {"RegistryDomainInfo", false, &DomainInfo},
    {"BagNLSInfoFirstCall", true, &BagNLSInfoFirstCall},
    {"NotificationSetSupport", false, &SetSupport},
    {"NotificationSetContext", false, &SetContext},
    {"NotificationCopy", false, &NotificationCopy},
    {"NotificationAssignment", false, &NotificationAssignment},
    {"NotificationSelfAssignment", false, &NotificationSelfAssignment},
    {"NotificationGetSupportFirstQuery", true, &NotificationGetSupportFirstQuery},
    {"NotificationGetContextFirstQuery", true, &NotificationGetContextFirstQuery},
    {"NotificationSubscribe", false, &Subscribe},
    {"PlatformQueryFirstUse", true, [](VEKOomAttempt& a) { PlatformFirstQuery(a, false); }},
    {"PlatformQueryByNameFirstUse", true, [](VEKOomAttempt& a) { PlatformFirstQuery(a, true); }},
    {"EnvGet", false, &EnvGet},
    {"EnvIsDefined", false, &EnvIsDefined},
    {"EnvSetUnknownName", false, &EnvSetUnknown},
    {"EnvSetKnownName", false, &EnvSetKnown},
    {"EnvErase", false, &EnvErase},
    {"EnvGetListOfEnvVar", false, &EnvGetListOfEnvVar},
    {"EnvInitialize", false, &EnvInitialize},
    {"CatalogRead", false, &CatalogRead},
    {"FacadeGetDomain", true, &FacadeGetDomainOfContent},
    {"FacadeKillMaterialPalette", true, &FacadeKillMaterialPalette},
    {"FacadeGetDecalFactory", true,
     [](VEKOomAttempt& a) {
       OutGetter<VEKFakeDecalFactory>(a, kVEKDecalReferenceFactory, &PT::GetDecalFactory);
     }},
    {"FacadeGetMRUManager", true,
     [](VEKOomAttempt& a) {
       OutGetter<VEKFakeMRUManager>(a, kVEKMatMRUManager, &PT::GetMRUManager);
     }},
    {"FacadeGetMaterialVectorFactory", true,
     [](VEKOomAttempt& a) {
       OutGetter<VEKFakeVectorFactory>(a, kVEKMRCFactory, &PT::GetMaterialVectorFactory);
     }},
    {"FacadeGetMatCnxUndoRedoServices", true,
     [](VEKOomAttempt& a) {
       HandleGetter<VEKFakeCnxUndoRedo>(a, kVEKMatCnxUndoRedoServices,
                                        &PT::GetMatCnxUndoRedoServices);
     }},
    {"FacadeGetMatDecalCnxUndoRedoServices", true,
     [](VEKOomAttempt& a) {
       HandleGetter<VEKFakeDecalCnxUndoRedo>(a, kVEKMatDecalCnxUndoRedoServices,
                                             &PT::GetMatDecalCnxUndoRedoServices);
     }},
    {"FacadeGetMatFBDIFactory", true,
     [](VEKOomAttempt& a) {
       HandleGetter<VEKFakeFBDIFactory>(a, kVEKMatFBDIFactory, &PT::GetMatFBDIFactory);
     }},
    {"FacadeGetMatImportFactory", true,
     [](VEKOomAttempt& a) {
       HandleGetter<VEKFakeImportFactory>(a, kVEKMRCImportFactory, &PT::GetMatImportFactory);
     }},
    {"FacadeGetMatProtectedFactory", true,
     [](VEKOomAttempt& a) {
       HandleGetter<VEKFakeProtectedFactory>(a, kVEKMRCFactory, &PT::GetMatProtectedFactory);
     }},
    {"FacadeGetVisuManagerFirstCall", true,
     [](VEKOomAttempt& a) {
       HeldManager<VEKFakeVisuManager>(a, kVEKMatVisuManager, &PT::GetVisuManager);
     }},
    {"FacadeGetVisuRefreshManagerFirstCall", true,
     [](VEKOomAttempt& a) {
       HeldManager<VEKFakeVisuRefreshManager>(a, kVEKMatVisuRefreshManager,
                                              &PT::GetVisuRefreshManager);
     }},
    {"FacadeIsInMatTransactionFirstCall", true,
     [](VEKOomAttempt& a) { RefreshManagerQuery(a, &PT::IsInMatTransaction, 1); }},
    {"FacadeIsSwitchEngineStartedFirstCall", true,
     [](VEKOomAttempt& a) { RefreshManagerQuery(a, &PT::IsSwitchEngineStarted, 2); }},
    {"FacadeGetMaterialFactory", true, &FacadeGetMaterialFactory},
    {"FacadeGetDomainOfSpec", true, &FacadeGetDomainOfSpec},
    {"FacadeGetRootFeature", true, &FacadeGetRootFeature},
    {"FacadeGetDomainInstance", true, &FacadeGetDomainInstance},
    {"FacadeComputeMaterialLayer", true, &FacadeComputeMaterialLayer},
    {"FacadeComputeStickerLayerForVisu", true, &FacadeComputeStickerLayerForVisu},
    {"FacadeFlattenMaterialLayer", true, &FacadeFlattenMaterialLayer},
    {"FacadeScanCoreMaterials", true, &FacadeScanCoreMaterials},
    {"FacadeRemoveMaterials", true, &FacadeRemoveMaterials},
};

class VEKOutOfMemory : public testing::TestWithParam<VEKOomCase> {};

TEST_P(VEKOutOfMemory, EveryFailurePoint) { VEKRunOutOfMemoryCase(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Rows, VEKOutOfMemory,
                         testing::Combine(testing::ValuesIn(kRows),
                                          testing::Values(VEKOomMode::kBaseObject,
                                                          VEKOomMode::kGlobal)),
                         VEKOutOfMemoryCaseName);

}  // namespace
