// Every operation of the library that allocates, run with each of its
// allocations failing in turn: first the platform's base-object allocations,
// then every allocation of the program. Each attempt checks the documented
// answer (exception, error code or fatal error), that nothing leaked, that
// nothing was left half-changed, and that the next call with memory
// succeeds. Adding an operation is adding one row to kRows.
#include <cstdlib>
#include <fstream>
#include <iostream>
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
#include <VEKMatFramework/VEKMatFrameworkTestKit.h>
#include <VEKMatInterfaces/VEKAppMatAddNotif.h>
#include <VEKMatInterfaces/VEKMDI.h>
#include <VEKMatInterfaces/VEKMatBagNLSInfo.h>
#include <VEKMatInterfaces/VEKMatEnvVariableMgr.h>
#include <VEKMatInterfaces/VEKMatTypeNames.h>
#include <VEKMatInterfaces/VEKMaterialProtectedTools.h>
#include <VEKMatInterfaces/VEKMaterialTools.h>
#include <VEKSystem/VEKMsgCatalog.h>
#include <VEKSystem/VEKSystemTestKit.h>

#include "VEKMatEnvVariableMgrTestNames.h"
#include "oom/VEKOutOfMemoryHarness.h"
#include "support/VEKMatFrameworkFakes.h"
#include "support/VEKMatServiceFakes.h"
#include "support/VEKRegistryFakes.h"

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
      _knowledge.push_back(std::make_unique<VEKMatFrameworkTestKit::ScopedKnowledgeType>(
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
  std::vector<std::unique_ptr<VEKMatFrameworkTestKit::ScopedKnowledgeType>> _knowledge;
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

class FakeSupport : public VEKIMatNewMaterialSupport {
 public:
  HRESULT GetSupportedObject(VEKBaseUnknown*& oObject) override {
    oObject = nullptr;
    return E_NOTIMPL;
  }
};

class FakeProducts : public VEKIPLMProducts {
 public:
  HRESULT ListComponents(VEKListPtrVEKIPLMComponent&) override { return S_OK; }
};

// Made with memory and held by the test alone.
struct Components {
  VEKTypedVar<VEKIMatNewMaterialSupport> support = Adopt(new FakeSupport);
  VEKTypedVar<VEKIPLMProducts> context = Adopt(new FakeProducts);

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

// A copy whose weak references could not all be made has that place empty,
// as for a component that is gone; the next copy with memory has both.
void ExpectCopied(VEKOomAttempt& ioAttempt, VEKAppliedMatNotif& ioCopy,
                  const Components& iComponents) {
  VEKMatAppliedType type = VEKMatAppliedType(0);
  EXPECT_EQ(ioCopy.GetType(type), S_OK);
  EXPECT_EQ(type, VEKMatAppliedType(2));
  VEKBaseUnknown* const support = StoredSupport(ioCopy);
  VEKBaseUnknown* const context = StoredContext(ioCopy);
  EXPECT_TRUE(support == nullptr || support == iComponents.support.Get());
  EXPECT_TRUE(context == nullptr || context == iComponents.context.Get());
  if (support != nullptr && context != nullptr) ioAttempt.Complete();
}

void FillSource(VEKAppliedMatNotif& ioSource, const Components& iComponents) {
  ASSERT_EQ(ioSource.SetType(VEKMatAppliedType(2)), S_OK);
  ASSERT_EQ(ioSource.SetSupport(iComponents.support.Get()), S_OK);
  ASSERT_EQ(ioSource.SetContext(iComponents.context.Get()), S_OK);
}

void NotificationCopy(VEKOomAttempt& ioAttempt) {
  const Components components;
  VEKAppMatAddNotif source;
  FillSource(source, components);
  std::optional<VEKAppMatAddNotif> copy;
  ASSERT_EQ(ioAttempt.Armed([&] { copy.emplace(source); }), VEKOomAnswer::kReturned);
  ExpectCopied(ioAttempt, *copy, components);
  const VEKAppMatAddNotif next(source);
  EXPECT_EQ(StoredSupport(const_cast<VEKAppMatAddNotif&>(next)), components.support.Get());
  EXPECT_EQ(StoredContext(const_cast<VEKAppMatAddNotif&>(next)), components.context.Get());
}

void NotificationAssignment(VEKOomAttempt& ioAttempt) {
  const Components components, replaced;
  VEKAppMatAddNotif source, target;
  FillSource(source, components);
  FillSource(target, replaced);
  ASSERT_EQ(target.SetType(VEKMatAppliedType(0)), S_OK);
  ASSERT_EQ(ioAttempt.Armed([&] { target = source; }), VEKOomAnswer::kReturned);
  ExpectCopied(ioAttempt, target, components);
  target = source;
  EXPECT_EQ(StoredSupport(target), components.support.Get());
  EXPECT_EQ(StoredContext(target), components.context.Get());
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

// A facade that makes a component for the call: E_FAIL with the out-pointer
// as it was when the component cannot be made, else the service's answer.
void FacadeGetDomain(VEKOomAttempt& ioAttempt) {
  const VEKTypedVar<VEKFakeDomain> domain = VEKMakeFakeDomain();
  const VEKSystemTestKit::ScopedComponentFactory services(kVEKMatDomainServices,
                                                          [&domain]() -> VEKBaseUnknown* {
                                                            auto* made = new VEKFakeDomainServices;
                                                            if (made != nullptr)
                                                              made->domain = domain.Get();
                                                            return made;
                                                          });
  const VEKTypedVar<VEKFakeDomainContent> content = Components::Adopt(new VEKFakeDomainContent);
  VEKIMaterialDomain* found = nullptr;
  HRESULT rc = S_OK;
  const VEKOomAnswer answer =
      ioAttempt.Armed([&] { rc = VEKMaterialTools::GetDomain(content.Get(), found); });
  ASSERT_EQ(answer, VEKOomAnswer::kReturned);
  if (rc == S_OK) {
    EXPECT_EQ(found, domain.Get());
    if (found != nullptr) found->Release();
    ioAttempt.Complete();
  } else {
    EXPECT_EQ(rc, E_FAIL);
    EXPECT_EQ(found, nullptr);
  }
  found = nullptr;
  EXPECT_EQ(VEKMaterialTools::GetDomain(content.Get(), found), S_OK);
  EXPECT_EQ(found, domain.Get());
  if (found != nullptr) found->Release();
}

// A facade that reaches its service through the interface dictionary:
// E_FAIL when the service cannot be made, else the service's answer.
void FacadeKillMaterialPalette(VEKOomAttempt& ioAttempt) {
  const VEKSystemTestKit::ScopedImplementation palette(
      kVEKMatPaletteServices, IID_VEKIMatPaletteServices, []() -> VEKBaseUnknown* {
        auto* made = new VEKFakePaletteServices;
        if (made != nullptr) made->result = S_FALSE;
        return made;
      });
  HRESULT rc = S_OK;
  const VEKOomAnswer answer =
      ioAttempt.Armed([&] { rc = VEKMaterialProtectedTools::KillMaterialPalette(nullptr); });
  ASSERT_EQ(answer, VEKOomAnswer::kReturned);
  if (rc == S_FALSE) {
    ioAttempt.Complete();
  } else {
    EXPECT_EQ(rc, E_FAIL);
  }
  EXPECT_EQ(VEKMaterialProtectedTools::KillMaterialPalette(nullptr), S_FALSE);
}

// --- The table ----------------------------------------------------------------------

const VEKOomRow kRows[] = {
    {"RegistryFirstBuild", true, &RegistryFirstBuild},
    {"RegistryDomainInfo", false, &DomainInfo},
    {"BagNLSInfoFirstCall", true, &BagNLSInfoFirstCall},
    {"NotificationSetSupport", false, &SetSupport},
    {"NotificationSetContext", false, &SetContext},
    {"NotificationCopy", false, &NotificationCopy},
    {"NotificationAssignment", false, &NotificationAssignment},
    {"EnvGet", false, &EnvGet},
    {"EnvIsDefined", false, &EnvIsDefined},
    {"EnvSetUnknownName", false, &EnvSetUnknown},
    {"EnvSetKnownName", false, &EnvSetKnown},
    {"EnvErase", false, &EnvErase},
    {"EnvGetListOfEnvVar", false, &EnvGetListOfEnvVar},
    {"EnvInitialize", false, &EnvInitialize},
    {"CatalogRead", false, &CatalogRead},
    {"FacadeGetDomain", false, &FacadeGetDomain},
    {"FacadeKillMaterialPalette", false, &FacadeKillMaterialPalette},
};

class VEKOutOfMemory : public testing::TestWithParam<std::tuple<VEKOomRow, VEKOomMode>> {};

TEST_P(VEKOutOfMemory, EveryFailurePoint) {
  const VEKOomRow& row = std::get<0>(GetParam());
  const VEKOomMode mode = std::get<1>(GetParam());
  const unsigned points = VEKRunOutOfMemoryRow(row, mode);
  RecordProperty("failure_points", static_cast<int>(points));
  std::cout << "[ OOM      ] " << row.name << ", " << testing::PrintToString(mode) << ": " << points
            << " failure points\n";
}

INSTANTIATE_TEST_SUITE_P(
    Rows, VEKOutOfMemory,
    testing::Combine(testing::ValuesIn(kRows),
                     testing::Values(VEKOomMode::kBaseObject, VEKOomMode::kGlobal)),
    [](const testing::TestParamInfo<VEKOutOfMemory::ParamType>& iInfo) {
      return std::string(std::get<0>(iInfo.param).name) +
             (std::get<1>(iInfo.param) == VEKOomMode::kBaseObject ? "_BaseObject" : "_Global");
    });

}  // namespace
