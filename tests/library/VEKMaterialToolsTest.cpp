// The two service facades, VEKMaterialProtectedTools and VEKMaterialTools,
// with no held manager ever filled in this program: class operations, the
// answer of every function when its service is missing, the forwarding of
// arguments and results when it is present, and each function's own rules.
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include <VEKMatFramework/VEKFrmWindow.h>
#include <VEKMatFramework/VEKIDecalReferenceFactory.h>
#include <VEKMatFramework/VEKIMatMRUManager.h>
#include <VEKMatFramework/VEKIMatTypingServices.h>
#include <VEKMatFramework/VEKIMaterialReferenceFactory.h>
#include <VEKMatFramework/VEKIMaterialVectorFactory.h>
#include <VEKMatFramework/VEKMatComponentNames.h>
#include <VEKMatFramework/VEKMatFrameworkTestKit.h>
#include <VEKMatInterfaces/VEKMaterialProtectedTools.h>
#include <VEKMatInterfaces/VEKMaterialTools.h>
#include <VEKSystem/VEKMetaClass.h>
#include <VEKSystem/VEKSystemRegistration.h>
#include <VEKSystem/VEKSystemTestKit.h>

#include "support/VEKMatFrameworkFakes.h"
#include "support/VEKMatServiceFakes.h"
#include "support/VEKRegistryFakes.h"
#include "support/VEKSystemFakes.h"

namespace {

using PT = VEKMaterialProtectedTools;
using MT = VEKMaterialTools;
namespace kit = VEKMatFrameworkTestKit;
using VEKSystemRegistration::ScopedComponentFactory;
using VEKSystemRegistration::ScopedImplementation;
using VEKSystemTestKit::ComponentRequestCount;

// --- Class operations ----------------------------------------------------------

TEST(VEKMaterialProtectedToolsClassTest, DeclaresItsMetaClass) {
  VEKMetaClass* const meta = PT::MetaObject();
  ASSERT_NE(meta, nullptr);
  EXPECT_STREQ(meta->ClassName(), "VEKMaterialProtectedTools");
  EXPECT_EQ(meta->Kind(), 1);
  EXPECT_EQ(meta->BaseMetaClass(), VEKBaseUnknown::MetaObject());
  EXPECT_STREQ(meta->LateType(), "VEKNull");
  EXPECT_STREQ(meta->FrameworkName(), "VEKMatInterfaces");
  EXPECT_EQ(meta->InstanceSize(), sizeof(VEKMaterialProtectedTools));
  // The lookup by name must give the same object as the static accessor, because the pointers are
  // compared and not the contents. A second meta-class object under the same name would fail here.
  EXPECT_EQ(VEKFindMetaObject("VEKMaterialProtectedTools"), meta);
  EXPECT_EQ(PT::ClassId(), meta->ClassId());
  EXPECT_STREQ(PT::ClassName(), "VEKMaterialProtectedTools");
  // Creation through the class operation gives null although the constructor is public: the next
  // test makes its objects directly on the stack.
  EXPECT_EQ(PT::CreateItself(), nullptr);
}

TEST(VEKMaterialProtectedToolsClassTest, InstancesAnswerTheClassOperations) {
  VEKMaterialProtectedTools tools;
  VEKMaterialProtectedTools copy(tools);
  // The copy is both constructed and assigned from the original. The counts of 1 checked below
  // show that neither operation carries the reference count over, nor leaves a reference on the
  // source.
  copy = tools;
  for (const VEKMaterialProtectedTools* object : {&tools, &copy}) {
    EXPECT_EQ(object->GetMetaObject(), PT::MetaObject());
    EXPECT_STREQ(object->IsA(), "VEKMaterialProtectedTools");
    EXPECT_NE(object->IsAKindOf("VEKMaterialProtectedTools"), 0);
    EXPECT_NE(object->IsAKindOf(VEKBaseUnknown::ClassName()), 0);
    EXPECT_EQ(object->IsAKindOf("VEKMaterialTools"), 0);
    // A null class name is answered with 0, like an unrelated class, so callers need no check of
    // their own before asking.
    EXPECT_EQ(object->IsAKindOf(nullptr), 0);
  }
  // A copy is an object of its own; assignment keeps the target's identity.
  EXPECT_EQ(VEKRefCountOf(&tools), 1u);
  EXPECT_EQ(VEKRefCountOf(&copy), 1u);
  void* found = nullptr;
  // A successful QueryInterface hands out a counted reference. It is given back at once, since the
  // object lives on the stack and must not end with a reference still out.
  ASSERT_EQ(copy.QueryInterface(PT::ClassId(), &found), S_OK);
  static_cast<VEKBaseUnknown*>(found)->Release();
}

// VEKMaterialTools can be neither made nor destroyed from outside, and uses
// the base's class operations.
static_assert(!std::is_default_constructible<VEKMaterialTools>::value, "private constructor");
static_assert(!std::is_destructible<VEKMaterialTools>::value, "private destructor");
// Assignment stays open to outside code even though such code can neither make nor end an object;
// the trait needs just a reference to one.
static_assert(std::is_copy_assignable<VEKMaterialTools>::value, "public assignment");
static_assert(std::is_base_of<VEKBaseUnknown, VEKMaterialTools>::value, "a base object");
static_assert(std::is_base_of<VEKBaseUnknown, VEKMaterialProtectedTools>::value, "a base object");

// --- Missing services ------------------------------------------------------------

// What a call left behind: its answer and whether every output is as it was.
struct Outcome {
  // Wide enough for the three kinds of answer in the table: a signed HRESULT, a byte from a state
  // query, and 1 or 0 for a handle that is filled or empty. One type lets one loop compare them
  // all.
  long long answer;
  // Rows whose function has no output parameter set this to true, so for them the answer and the
  // request count carry the test.
  bool outputsUntouched;
};

// One row of the table for a facade function whose service is not registered. The loop in the test
// reads the request count around the call, so a row must make its facade call exactly once.
struct MissingCase {
  const char* function;
  const char* component;  // asked of the platform; null for a late type
  long long answer;
  // Several of these closures capture the test's locals and fixture members by reference, so a row
  // must be run before the test function returns.
  std::function<Outcome()> call;
};

class VEKMaterialToolsMissingTest : public testing::Test {
 protected:
  // The fixture's objects serve as non-null arguments. Without them the domain functions would
  // stop at their null check with E_INVALIDARG and the look-up of the missing service would not be
  // reached.
  VEKFakeSpecObject _spec;
  VEKFakeDomainContent _content;
  VEKTypedVar<VEKFakeDomain> _domain = VEKMakeFakeDomain();
};

TEST_F(VEKMaterialToolsMissingTest, EveryFunctionGivesItsAnswerAndLeavesItsOutputs) {
  // The sentinels are live objects whose addresses fill the out-pointers before the call. A facade
  // that cleared or replaced the pointer on failure would be seen, and the pointers stay valid
  // throughout.
  VEKFakeSpecObject sentinelSpec;
  VEKFakeNavEntity sentinelEntity;
  VEKIMaterialDomain* const sentinelDomain = _domain.Get();
  VEKIMaterialDomain* domain = _domain.Get();
  // Runs a layer function on a variable that starts at 77 and reports whether 77 is still there.
  // The parameter is a plain function pointer, so a lambda passed here must capture nothing.
  const auto untouchedLayer = [](HRESULT (*iCall)(unsigned int&)) {
    unsigned int layer = 77;
    const HRESULT hr = iCall(layer);
    return Outcome{hr, layer == 77};
  };
  // The expected answer depends on the kind of function. Handle getters give an empty handle and
  // state queries give 0, both written as 0 here; the visualisation layer functions give
  // E_UNEXPECTED; the other functions that return an HRESULT give E_FAIL.
  const std::vector<MissingCase> cases = {
      {"GetDecalFactory", kVEKDecalReferenceFactory, E_FAIL,
       [] {
         // The value 0x10 is a marker that points to no object. It is compared and not followed,
         // so the getter must neither release nor read what the pointer held on entry.
         auto* out = reinterpret_cast<VEKIDecalReferenceFactory*>(0x10);
         const HRESULT hr = PT::GetDecalFactory(out);
         return Outcome{hr, out == reinterpret_cast<VEKIDecalReferenceFactory*>(0x10)};
       }},
      {"GetMRUManager", kVEKMatMRUManager, E_FAIL,
       [] {
         auto* out = reinterpret_cast<VEKIMatMRUManager*>(0x10);
         const HRESULT hr = PT::GetMRUManager(out);
         return Outcome{hr, out == reinterpret_cast<VEKIMatMRUManager*>(0x10)};
       }},
      {"GetMaterialVectorFactory", kVEKMRCFactory, E_FAIL,
       [] {
         auto* out = reinterpret_cast<VEKIMaterialVectorFactory*>(0x10);
         const HRESULT hr = PT::GetMaterialVectorFactory(out);
         return Outcome{hr, out == reinterpret_cast<VEKIMaterialVectorFactory*>(0x10)};
       }},
      {"GetMatCnxUndoRedoServices", kVEKMatCnxUndoRedoServices, 0,
       [] {
         return Outcome{PT::GetMatCnxUndoRedoServices() ? 1 : 0, true};
       }},
      {"GetMatDecalCnxUndoRedoServices", kVEKMatDecalCnxUndoRedoServices, 0,
       [] {
         return Outcome{PT::GetMatDecalCnxUndoRedoServices() ? 1 : 0, true};
       }},
      {"GetMatFBDIFactory", kVEKMatFBDIFactory, 0,
       [] {
         return Outcome{PT::GetMatFBDIFactory() ? 1 : 0, true};
       }},
      {"GetMatImportFactory", kVEKMRCImportFactory, 0,
       [] {
         return Outcome{PT::GetMatImportFactory() ? 1 : 0, true};
       }},
      {"GetMatProtectedFactory", kVEKMRCFactory, 0,
       [] {
         return Outcome{PT::GetMatProtectedFactory() ? 1 : 0, true};
       }},
      {"GetVisuManager", kVEKMatVisuManager, 0,
       [] {
         return Outcome{PT::GetVisuManager() ? 1 : 0, true};
       }},
      {"GetVisuRefreshManager", kVEKMatVisuRefreshManager, 0,
       [] {
         return Outcome{PT::GetVisuRefreshManager() ? 1 : 0, true};
       }},
      {"IsInMatTransaction", kVEKMatVisuRefreshManager, 0,
       [] {
         return Outcome{PT::IsInMatTransaction(), true};
       }},
      {"IsSwitchEngineStarted", kVEKMatVisuRefreshManager, 0,
       [] {
         return Outcome{PT::IsSwitchEngineStarted(), true};
       }},
      {"GetMaterialFactory", kVEKMRCFactory, E_FAIL,
       [] {
         // This pointer has to start null, unlike the markers above. GetMaterialFactory refuses a
         // filled pointer with E_INVALIDARG before it looks for the component, so a marker would
         // change the answer and leave the request count where it was.
         VEKIMaterialReferenceFactory* out = nullptr;
         const HRESULT hr = MT::GetMaterialFactory(out);
         return Outcome{hr, out == nullptr};
       }},
      {"ProtectedTools::GetDomain", kVEKMatDomainServices, E_FAIL,
       [&] {
         // The domain's address stands in the out-pointer without a reference of its own. If the
         // facade released the old value on failure, the count checked at the end of the test
         // would no longer be 1.
         VEKIMaterialDomain* out = sentinelDomain;
         const HRESULT hr = PT::GetDomain(&_spec, out);
         return Outcome{hr, out == sentinelDomain};
       }},
      {"MaterialTools::GetDomain", kVEKMatDomainServices, E_FAIL,
       [&] {
         VEKIMaterialDomain* out = sentinelDomain;
         const HRESULT hr = MT::GetDomain(&_content, out);
         return Outcome{hr, out == sentinelDomain};
       }},
      {"GetRootFeature", kVEKMatDomainServices, E_FAIL,
       [&] {
         VEKISpecObject* out = &sentinelSpec;
         const HRESULT hr = PT::GetRootFeature(domain, out);
         return Outcome{hr, out == &sentinelSpec};
       }},
      {"GetDomainInstance", kVEKMatDomainServices, E_FAIL,
       [&] {
         VEKIPLMNavEntity* out = &sentinelEntity;
         const HRESULT hr = MT::GetDomainInstance(domain, out);
         return Outcome{hr, out == &sentinelEntity};
       }},
      {"ComputeMaterialLayer", kVEKMatVisuServices, E_UNEXPECTED,
       [&] {
         return untouchedLayer([](unsigned int& ioLayer) {
           return PT::ComputeMaterialLayer(nullptr, nullptr, VEKMatAppliedOnProduct, ioLayer);
         });
       }},
      {"ComputeStickerLayerForVisu", kVEKMatVisuServices, E_UNEXPECTED,
       [&] {
         return untouchedLayer([](unsigned int& ioLayer) {
           return PT::ComputeStickerLayerForVisu(nullptr, nullptr, nullptr, ioLayer);
         });
       }},
      {"FlattenMaterialLayer", kVEKMatVisuServices, E_UNEXPECTED,
       [] {
         VEKRawCollint input;
         input.Append(1);
         VEKRawCollint output;
         // The output starts as 9, 8, which differs from the input in both length and content.
         // Clearing it or copying the input into it before the service check would therefore show.
         output.Append(9);
         output.Append(8);
         const VEKRawCollint before = output;
         const HRESULT hr = PT::FlattenMaterialLayer(input, output);
         return Outcome{hr, output == before && input.Size() == 1};
       }},
      {"KillMaterialPalette", nullptr, E_FAIL,
       [] {
         VEKFrmWindow window;
         const HRESULT hr = PT::KillMaterialPalette(&window);
         // The window is a stack object with a count of 1. The same count afterwards shows that
         // the failed call kept no reference to it.
         return Outcome{hr, VEKRefCountOf(&window) == 1};
       }},
      {"ScanCoreMaterials", nullptr, E_FAIL,
       [] {
         VEKListPtrVEKBaseUnknown cores;
         VEKListPtrVEKBaseUnknown supports;
         const HRESULT hr = PT::ScanCoreMaterials(nullptr, cores, supports);
         return Outcome{hr, cores.Size() == 0 && supports.Size() == 0};
       }},
      {"RemoveMaterials", kVEKMatNavigationBridge, E_FAIL,
       [] {
         VEKListPtrVEKIPLMComponent components;
         VEKFakePLMComponent component;
         components.Append(&component);
         const HRESULT hr = MT::RemoveMaterials(components, 1);
         // These lists are indexed from 1, so with one entry the valid index is 1. The size is
         // tested first, so the entry is not read from a list that has been emptied.
         return Outcome{hr, components.Size() == 1 && components[1] == &component};
       }},
  };
  for (const MissingCase& row : cases) {
    SCOPED_TRACE(row.function);
    // The count is read just before each call because rows share components: three ask for
    // kVEKMRCFactory and three for kVEKMatVisuRefreshManager. A fixed total would depend on the
    // order of the rows.
    const std::size_t before = row.component ? ComponentRequestCount(row.component) : 0;
    const Outcome outcome = row.call();
    EXPECT_EQ(outcome.answer, row.answer);
    EXPECT_TRUE(outcome.outputsUntouched);
    // The service was looked for, at the moment of the call.
    if (row.component != nullptr) {
      // An increase of exactly 1 also holds for the visualisation managers and the state queries,
      // because nothing is held yet. If another test in this program filled a held manager, those
      // rows would stop asking and fail here.
      EXPECT_EQ(ComponentRequestCount(row.component), before + 1);
    }
  }
  // The one reference left is the fixture's handle. The domain was passed as an argument and used
  // as an out-pointer value in several rows, and none of them may keep or drop a reference.
  EXPECT_EQ(VEKRefCountOf(_domain.Get()), 1u);
}

// A null first argument stops a domain-services function before anything
// is made, even with the service present.
TEST_F(VEKMaterialToolsMissingTest, NullFirstArgumentIsRefusedBeforeTheServiceIsMade) {
  VEKFakeDomainServices services;
  // The service is registered on purpose. With it missing, an unchanged output could come from the
  // failed look-up; with it present, the unchanged request count proves that the null check comes
  // first.
  const ScopedComponentFactory registered(kVEKMatDomainServices, VEKHandOut(&services));
  VEKFakeSpecObject sentinelSpec;
  VEKIMaterialDomain* domainOut = _domain.Get();
  VEKISpecObject* featureOut = &sentinelSpec;
  VEKIPLMNavEntity* entityOut = nullptr;
  const std::size_t before = ComponentRequestCount(kVEKMatDomainServices);
  EXPECT_EQ(PT::GetDomain(nullptr, domainOut), E_INVALIDARG);
  EXPECT_EQ(MT::GetDomain(nullptr, domainOut), E_INVALIDARG);
  EXPECT_EQ(PT::GetRootFeature(nullptr, featureOut), E_INVALIDARG);
  EXPECT_EQ(MT::GetDomainInstance(nullptr, entityOut), E_INVALIDARG);
  // An unchanged count means that the service object was not even made, which is stronger than the
  // next check that none of its operations ran.
  EXPECT_EQ(ComponentRequestCount(kVEKMatDomainServices), before);
  EXPECT_EQ(services.calls.load(), 0);
  EXPECT_EQ(domainOut, _domain.Get());
  EXPECT_EQ(featureOut, &sentinelSpec);
  EXPECT_EQ(entityOut, nullptr);
}

// --- Present services: forwarding ------------------------------------------------------

TEST(VEKMaterialToolsForwardTest, DomainServicesGetTheCallersArgumentsAndPassTheirResultBack) {
  VEKFakeDomainServices services;
  const ScopedComponentFactory registered(kVEKMatDomainServices, VEKHandOut(&services));
  VEKFakeSpecObject specObject;
  VEKFakeDomainContent content;
  VEKFakeNavEntity entity;
  VEKTypedVar<VEKFakeDomain> domain = VEKMakeFakeDomain();
  // These are the objects the fake hands out through the out-pointers. The test keeps its own
  // reference to each, so their addresses remain valid after a row has released the one it
  // received.
  services.domain = domain.Get();
  services.instance = &entity;

  struct Case {
    const char* function;
    const VEKBaseUnknown* argument;
    VEKBaseUnknown* answer;
    // The closure reports two things besides the result: where its out-pointer variable was, and
    // which object it received. The variable has ended by the time the loop looks, so its address
    // may be compared but not followed.
    std::function<HRESULT(const void*& oOutAddress, VEKBaseUnknown*& oAnswer)> call;
  };
  const Case cases[] = {
      {"ProtectedTools::GetDomain", &specObject, domain.Get(),
       [&](const void*& oAddress, VEKBaseUnknown*& oAnswer) {
         VEKIMaterialDomain* out = nullptr;
         // The address is noted before the call so that it can be matched with the one the service
         // saw. A facade that used a temporary of its own and copied the value over would give the
         // right object but fail that match.
         oAddress = &out;
         const HRESULT hr = PT::GetDomain(&specObject, out);
         oAnswer = out;
         // The object arrives with a reference that belongs to the caller, so it is dropped here.
         // The answer noted above stays usable for comparison because the test still owns the
         // object.
         if (out != nullptr) out->Release();
         return hr;
       }},
      {"MaterialTools::GetDomain", &content, domain.Get(),
       [&](const void*& oAddress, VEKBaseUnknown*& oAnswer) {
         VEKIMaterialDomain* out = nullptr;
         oAddress = &out;
         const HRESULT hr = MT::GetDomain(&content, out);
         oAnswer = out;
         if (out != nullptr) out->Release();
         return hr;
       }},
      {"GetDomainInstance", domain.Get(), &entity,
       [&](const void*& oAddress, VEKBaseUnknown*& oAnswer) {
         VEKIPLMNavEntity* out = nullptr;
         oAddress = &out;
         const HRESULT hr = MT::GetDomainInstance(domain.Get(), out);
         oAnswer = out;
         if (out != nullptr) out->Release();
         return hr;
       }},
  };
  for (const Case& row : cases) {
    // The code -7 has no named constant here, so a facade that mapped results onto a few known
    // codes would be caught. The object is expected for failing results too: the facade must not
    // clear the pointer when the service reports an error.
    for (const HRESULT result : {S_OK, S_FALSE, E_FAIL, E_NOTIMPL, static_cast<HRESULT>(-7)}) {
      SCOPED_TRACE(std::string(row.function) + " answering " + std::to_string(result));
      services.result = result;
      const int callsBefore = services.calls.load();
      const void* outAddress = nullptr;
      VEKBaseUnknown* answer = nullptr;
      EXPECT_EQ(row.call(outAddress, answer), result);
      EXPECT_EQ(services.calls.load(), callsBefore + 1);
      EXPECT_EQ(services.argument, row.argument);
      EXPECT_EQ(services.outAddress, outAddress) << "the caller's own out-pointer is filled";
      EXPECT_EQ(answer, row.answer);
      // The service is a stack object, so its own count is 1. Checking inside the loop shows which
      // function and which result left a reference behind.
      EXPECT_EQ(VEKRefCountOf(&services), 1u) << "the facade released the service";
    }
  }
  EXPECT_EQ(VEKRefCountOf(&entity), 1u);
  // The domain was handed out ten times, by two functions with five results each, and the entity
  // five times. A reference lost or kept on any of those calls would add up and show here.
  EXPECT_EQ(VEKRefCountOf(domain.Get()), 1u);
}

TEST(VEKMaterialToolsForwardTest, StickerLayerGoesToTheVisuServicesWithTheSameObjects) {
  VEKFakeVisuServices services;
  const ScopedComponentFactory registered(kVEKMatVisuServices, VEKHandOut(&services));
  VEKFakeSpecObject sticker;
  struct Case {
    HRESULT result;
    bool writes;
    unsigned int layer;
    unsigned int expectedLayer;
  };
  // In the third row the fake is told not to write, so its 99 is ignored and the caller's 5 must
  // remain. The fourth writes 4000000000, above the signed 32-bit maximum of 2147483647, together
  // with a failing result: the value must arrive all the same.
  const Case cases[] = {
      {S_OK, true, 12, 12},
      {S_FALSE, true, 0, 0},
      {E_FAIL, false, 99, 5},
      {E_UNEXPECTED, true, 4000000000u, 4000000000u},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.result);
    services.result = row.result;
    services.writeLayer = row.writes;
    services.layer = row.layer;
    // Set to 5 again for each row, so a value written by the row before cannot pass for this row's
    // result.
    unsigned int layer = 5;
    EXPECT_EQ(PT::ComputeStickerLayerForVisu(VEKBaseUnknown_var(&sticker), nullptr, nullptr, layer),
              row.result);
    EXPECT_EQ(layer, row.expectedLayer);
    // The service must receive the caller's own variable. A layer passed through a local copy
    // could end with the right number and still fail here.
    EXPECT_EQ(services.layerAddress, &layer);
    EXPECT_EQ(services.sticker, &sticker);
    EXPECT_EQ(services.reference, nullptr);
    EXPECT_EQ(services.repOccurrence, nullptr);
  }
  EXPECT_EQ(services.calls.load(), 4);
  EXPECT_EQ(VEKRefCountOf(&services), 1u);
  // Each call wrapped the sticker in a temporary handle. The count is back to 1 once those handles
  // have ended, so the facade kept no reference of its own.
  EXPECT_EQ(VEKRefCountOf(&sticker), 1u);
}

TEST(VEKMaterialToolsForwardTest, RemoveMaterialsPassesTheListAndAnyFlagByte) {
  VEKFakeNavigationBridge bridge;
  const ScopedComponentFactory registered(kVEKMatNavigationBridge, VEKHandOut(&bridge));
  VEKFakePLMComponent component;
  VEKListPtrVEKIPLMComponent components;
  components.Append(&component);
  int calls = 0;
  // The loop runs through every value of the byte because the flag must go on unchanged. A facade
  // that folded it to 0 and 1 would pass for those two values and fail from 2 on.
  for (int flag = 0; flag <= 255; ++flag) {
    // The result changes with the flag, so a constant answer cannot pass: flag 0 gives S_OK, 1
    // gives S_FALSE, 2 gives E_FAIL, and 255 gives S_OK again because 255 % 3 is 0.
    bridge.result = flag % 3 == 0 ? S_OK : (flag % 3 == 1 ? S_FALSE : E_FAIL);
    EXPECT_EQ(MT::RemoveMaterials(components, static_cast<unsigned char>(flag)), bridge.result);
    EXPECT_EQ(bridge.flag, flag);
    // Compared by address: the bridge works on the caller's list and not on a copy, so a change it
    // makes there would reach the caller.
    EXPECT_EQ(bridge.components, &components);
    ++calls;
  }
  EXPECT_EQ(bridge.calls.load(), calls);
  EXPECT_EQ(components.Size(), 1);
  EXPECT_EQ(VEKRefCountOf(&bridge), 1u);
}

// The palette services are an implementation for a late type, reached
// through a platform object, not a component.
TEST(VEKMaterialToolsForwardTest, PaletteFunctionsReachTheLateTypesImplementation) {
  VEKFakePaletteServices palette;
  // The registration is keyed by the late type and the interface identifier together, where a
  // component factory needs just a name. It ends with this scope, which leaves the late type
  // without an implementation for the other tests.
  const ScopedImplementation registered(kVEKMatPaletteServices, IID_VEKIMatPaletteServices,
                                        VEKHandOut(&palette));
  VEKFrmWindow window;
  VEKFakeSpecObject core;
  palette.found = &core;
  for (const HRESULT result : {S_OK, S_FALSE, E_NOTIMPL}) {
    SCOPED_TRACE(result);
    palette.result = result;
    EXPECT_EQ(PT::KillMaterialPalette(&window), result);
    EXPECT_EQ(palette.window, &window);
    // New lists for each result keep the expected size at 1. Lists shared by the rounds would hold
    // two entries after the second call.
    VEKListPtrVEKBaseUnknown cores;
    VEKListPtrVEKBaseUnknown supports;
    EXPECT_EQ(PT::ScanCoreMaterials(nullptr, cores, supports), result);
    EXPECT_EQ(palette.cores, &cores);
    EXPECT_EQ(palette.supports, &supports);
    EXPECT_EQ(palette.products, nullptr);
    // This check has to stop the test, since the next one reads entry 1 and an empty list has
    // none.
    ASSERT_EQ(cores.Size(), 1);
    EXPECT_EQ(cores[1], &core);
    EXPECT_EQ(supports.Size(), 1);
  }
  EXPECT_EQ(palette.killCalls.load(), 3);
  EXPECT_EQ(palette.scanCalls.load(), 3);
  EXPECT_EQ(VEKRefCountOf(&palette), 1u);
  EXPECT_EQ(VEKRefCountOf(&window), 1u);
}

// --- Handed-out services ------------------------------------------------------------

// Calls a getter and gives what it handed out, after checking that exactly
// one reference came with it; the test's own reference stays.
struct HandOutCase {
  const char* function;
  const char* component;
  // Held as a base pointer because the getters return different interface types. Both sides are
  // converted to VEKBaseUnknown before they are compared, so the comparison is between addresses
  // of the same type.
  VEKBaseUnknown* service;
  std::function<VEKBaseUnknown*()> call;  // returns the object, its reference dropped
};

TEST(VEKMaterialToolsHandOutTest, GettersHandOutTheComponentWithOneReference) {
  VEKFakeDecalFactory decal;
  VEKFakeMRUManager mru;
  VEKFakeVectorFactory vector;
  VEKFakeReferenceFactory reference;
  VEKFakeProtectedFactory protectedFactory;
  VEKFakeImportFactory import;
  VEKFakeFBDIFactory fbdi;
  VEKFakeCnxUndoRedo cnx;
  VEKFakeDecalCnxUndoRedo decalCnx;
  // Builds the call for a getter with an out-pointer. The second argument fixes the pointer's type
  // and its value on entry, so one helper covers getters that overwrite a marker and the one that
  // insists on null.
  const auto outPointer = [](auto iGetter, auto* iSentinel) {
    return [iGetter, iSentinel]() -> VEKBaseUnknown* {
      auto* out = iSentinel;  // not cleared first: overwritten on success
      EXPECT_EQ(iGetter(out), S_OK);
      // Two references are expected: the test's own and the one handed out. A count of 1 would
      // mean that the getter gave the pointer without a reference, and the Release below would
      // then take the test's.
      EXPECT_EQ(VEKRefCountOf(out), 2u);
      out->Release();
      return out;
    };
  };
  // Builds the call for a getter that returns a handle. The handle ends with the call and drops
  // its reference; the raw pointer returned stays valid because the service is a local object of
  // the test.
  const auto handle = [](auto iGetter) {
    return [iGetter]() -> VEKBaseUnknown* {
      const auto got = iGetter();
      EXPECT_EQ(VEKRefCountOf(got.Get()), 2u);
      return got.Get();
    };
  };
  // The visualisation managers have no row: once handed out they would stay held for the rest of
  // the process, and the missing-service test needs them unfilled. Three rows use kVEKMRCFactory
  // with three different fakes, which tells apart the interfaces that are asked for under that one
  // name.
  const std::vector<HandOutCase> cases = {
      {"GetDecalFactory", kVEKDecalReferenceFactory, &decal,
       outPointer(&PT::GetDecalFactory, reinterpret_cast<VEKIDecalReferenceFactory*>(0x10))},
      {"GetMRUManager", kVEKMatMRUManager, &mru,
       outPointer(&PT::GetMRUManager, static_cast<VEKIMatMRUManager*>(nullptr))},
      {"GetMaterialVectorFactory", kVEKMRCFactory, &vector,
       outPointer(&PT::GetMaterialVectorFactory, static_cast<VEKIMaterialVectorFactory*>(nullptr))},
      {"GetMaterialFactory", kVEKMRCFactory, &reference,
       outPointer(&MT::GetMaterialFactory, static_cast<VEKIMaterialReferenceFactory*>(nullptr))},
      {"GetMatCnxUndoRedoServices", kVEKMatCnxUndoRedoServices, &cnx,
       handle(&PT::GetMatCnxUndoRedoServices)},
      {"GetMatDecalCnxUndoRedoServices", kVEKMatDecalCnxUndoRedoServices, &decalCnx,
       handle(&PT::GetMatDecalCnxUndoRedoServices)},
      {"GetMatFBDIFactory", kVEKMatFBDIFactory, &fbdi, handle(&PT::GetMatFBDIFactory)},
      {"GetMatImportFactory", kVEKMRCImportFactory, &import, handle(&PT::GetMatImportFactory)},
      {"GetMatProtectedFactory", kVEKMRCFactory, &protectedFactory,
       handle(&PT::GetMatProtectedFactory)},
  };
  for (const HandOutCase& row : cases) {
    SCOPED_TRACE(row.function);
    // Registered inside the loop so that it ends with the row. The rows that share a component
    // name can then each put their own fake behind it.
    const ScopedComponentFactory registered(row.component, VEKHandOut(row.service));
    const std::size_t before = ComponentRequestCount(row.component);
    EXPECT_EQ(row.call(), row.service);
    // Exactly one request for the call: the getter asks when it is called and asks once.
    EXPECT_EQ(ComponentRequestCount(row.component), before + 1);
    EXPECT_EQ(VEKRefCountOf(row.service), 1u);
  }
}

// A component that is made but lacks the interface asked for counts as
// missing: the out-pointer getters pass the platform's failure on.
TEST(VEKMaterialToolsHandOutTest, ComponentWithoutTheInterfaceCountsAsMissing) {
  // A decal factory is registered under the name of the material factory, so making the component
  // succeeds and the step that fails is the request for the interface.
  VEKFakeDecalFactory wrong;
  const ScopedComponentFactory registered(kVEKMRCFactory, VEKHandOut(&wrong));
  VEKIMaterialVectorFactory* vector = nullptr;
  EXPECT_EQ(PT::GetMaterialVectorFactory(vector), E_NOINTERFACE);
  EXPECT_EQ(vector, nullptr);
  VEKIMaterialReferenceFactory* reference = nullptr;
  // The same situation gives a different code here: the vector getter answers E_NOINTERFACE, while
  // GetMaterialFactory answers E_FAIL, as it does when no component is registered. Code that tells
  // the two cases apart cannot rely on this getter.
  EXPECT_EQ(MT::GetMaterialFactory(reference), E_FAIL);
  EXPECT_EQ(reference, nullptr);
  EXPECT_FALSE(PT::GetMatProtectedFactory());
  // The component was handed out for each of the three attempts. A count of 1 shows that each
  // failed attempt gave its reference back.
  EXPECT_EQ(VEKRefCountOf(&wrong), 1u);
}

TEST(VEKMaterialToolsHandOutTest, MaterialFactoryRefusesAFilledPointerAndMakesNothing) {
  VEKFakeReferenceFactory factory;
  const ScopedComponentFactory registered(kVEKMRCFactory, VEKHandOut(&factory));
  VEKFakeReferenceFactory held;
  // The factory is registered, so the refusal can come from nothing but the filled pointer.
  // Overwriting it would lose the reference a caller may hold through it; GetDecalFactory has no
  // such rule and replaces whatever the pointer contains.
  VEKIMaterialReferenceFactory* out = &held;
  const std::size_t before = ComponentRequestCount(kVEKMRCFactory);
  EXPECT_EQ(MT::GetMaterialFactory(out), E_INVALIDARG);
  EXPECT_EQ(out, &held);
  EXPECT_EQ(ComponentRequestCount(kVEKMRCFactory), before);
  EXPECT_EQ(VEKRefCountOf(&factory), 1u);
  EXPECT_EQ(VEKRefCountOf(&held), 1u);
}

// --- Rules of their own ------------------------------------------------------------

TEST(VEKMaterialToolsRuleTest, RootFeatureAnswersFromThePointerOnly) {
  VEKFakeDomainServices services;
  const ScopedComponentFactory registered(kVEKMatDomainServices, VEKHandOut(&services));
  VEKTypedVar<VEKFakeDomain> domain = VEKMakeFakeDomain();
  VEKFakeSpecObject feature;
  VEKFakeSpecObject entry;
  struct Case {
    const char* name;
    HRESULT serviceResult;
    // When false, the fake leaves the out-pointer alone, and the value it had on entry is what the
    // facade judges.
    bool writes;
    VEKISpecObject* written;
    VEKISpecObject* onEntry;
    HRESULT answer;
  };
  // The service's own result does not decide the answer. E_FAIL with a filled pointer becomes
  // S_OK, and S_OK with a null pointer becomes E_FAIL. In the last row nothing is written, but the
  // pointer was non-null on entry, so the answer is S_OK, and the service's S_FALSE is not passed
  // on.
  const Case cases[] = {
      {"success, filled", S_OK, true, &feature, nullptr, S_OK},
      {"success, left null", S_OK, true, nullptr, nullptr, E_FAIL},
      {"failure, filled", E_FAIL, true, &feature, nullptr, S_OK},
      {"failure, left null", E_NOTIMPL, true, nullptr, nullptr, E_FAIL},
      {"success, untouched non-null", S_FALSE, false, nullptr, &entry, S_OK},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    services.result = row.serviceResult;
    services.writeOut = row.writes;
    services.feature = row.written;
    VEKISpecObject* out = row.onEntry;
    EXPECT_EQ(PT::GetRootFeature(domain.Get(), out), row.answer);
    EXPECT_EQ(services.argument, domain.Get());
    EXPECT_EQ(services.outAddress, &out);
    if (row.writes) {
      EXPECT_EQ(out, row.written);
      // A reference came with the pointer in the rows where the service wrote it. In the other
      // branch the pointer is still the entry value, for which no reference was handed out, so
      // releasing it would unbalance that object.
      if (out != nullptr) out->Release();
    } else {
      EXPECT_EQ(out, row.onEntry);
    }
  }
  EXPECT_EQ(VEKRefCountOf(&feature), 1u);
  EXPECT_EQ(VEKRefCountOf(&services), 1u);
}

TEST(VEKMaterialToolsRuleTest, MaterialLayerIsZeroWheneverVisuServicesArePresent) {
  VEKFakeVisuServices services;
  // The service has to be registered although none of its operations runs. Its presence alone
  // decides between S_OK with layer 0 and the E_UNEXPECTED with an untouched layer that the
  // missing-service test expects.
  const ScopedComponentFactory registered(kVEKMatVisuServices, VEKHandOut(&services));
  for (const VEKMatAppliedType type :
       {VEKMatAppliedNone, VEKMatAppliedOnProduct, VEKMatAppliedAsSticker,
        static_cast<VEKMatAppliedType>(-1)}) {
    SCOPED_TRACE(static_cast<int>(type));
    // Starts at 31 in each round, so the 0 found afterwards was written by this call. The null
    // objects and the value -1 show that neither the arguments nor the type affect the answer.
    unsigned int layer = 31;
    EXPECT_EQ(PT::ComputeMaterialLayer(nullptr, nullptr, type, layer), S_OK);
    EXPECT_EQ(layer, 0u);
  }
  EXPECT_EQ(services.calls.load(), 0) << "no service operation is called";
  EXPECT_EQ(VEKRefCountOf(&services), 1u);
}

TEST(VEKMaterialToolsRuleTest, FlattenCopiesTheInputExactly) {
  VEKFakeVisuServices services;
  const ScopedComponentFactory registered(kVEKMatVisuServices, VEKHandOut(&services));
  const auto collection = [](std::initializer_list<int> iValues) {
    VEKRawCollint values;
    for (const int value : iValues) values.Append(value);
    return values;
  };
  struct Case {
    const char* name;
    VEKRawCollint input;
    VEKRawCollint output;
  };
  // Despite the function's name, nothing is merged or sorted: 3, 1, 3, -2, 3 comes out in the same
  // order with its repeats. The output is replaced and not extended, so 1, 2, 3, 4 becomes just 7,
  // and an empty input empties it.
  const Case cases[] = {
      {"empty input, filled output", collection({}), collection({4, 5})},
      {"repeats kept, order kept", collection({3, 1, 3, -2, 3}), collection({})},
      {"longer output shrinks", collection({7}), collection({1, 2, 3, 4})},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    // The call works on copies because the rows are constant. The row's own input then serves as
    // the untouched reference for both the output and the input.
    VEKRawCollint input = row.input;
    VEKRawCollint output = row.output;
    EXPECT_EQ(PT::FlattenMaterialLayer(input, output), S_OK);
    EXPECT_EQ(output, row.input);
    EXPECT_EQ(input, row.input);
  }
  EXPECT_EQ(services.calls.load(), 0);
}

// Emptying the output first would also empty the input when they are one
// collection: the caller's layers must survive.
TEST(VEKMaterialToolsRuleTest, FlattenOntoItselfKeepsTheContent) {
  VEKFakeVisuServices services;
  const ScopedComponentFactory registered(kVEKMatVisuServices, VEKHandOut(&services));
  VEKRawCollint layers;
  for (const int value : {2, 9, 2}) layers.Append(value);
  // The comparison needs a separate copy taken before the call, since input and output are the
  // same object and would agree even if both had been emptied.
  const VEKRawCollint before = layers;
  EXPECT_EQ(PT::FlattenMaterialLayer(layers, layers), S_OK);
  EXPECT_EQ(layers, before);
}

TEST(VEKMaterialToolsRuleTest, IndexMDIComesFromTheDomainsPrivateInterface) {
  VEKTypedVar<VEKFakeDomain> domain = VEKMakeFakeDomain();
  // A null domain and a domain without the private interface both give 0, which is also a possible
  // index. A caller cannot tell these cases apart by the number.
  EXPECT_EQ(PT::GetIndexMDI(nullptr), 0);
  EXPECT_EQ(PT::GetIndexMDI(domain.Get()), 0) << "a domain without the private interface";
  for (const int index : {0, 1, 6, -3}) {
    SCOPED_TRACE(index);
    // Registered for the domain's late type and for one round, so each index comes from a private
    // object of its own. The index is captured by value, which keeps the factory independent of
    // the loop variable.
    const ScopedImplementation registered(
        domain->IsA(), IID_VEKIMaterialDomainPrivate,
        [index]() -> VEKBaseUnknown* { return new VEKFakeDomainPrivate(index); });
    const int callsBefore = VEKFakeDomainPrivate::calls.load();
    EXPECT_EQ(PT::GetIndexMDI(domain.Get()), index);
    // For index 0 the number alone proves nothing, since a missing interface gives 0 as well. The
    // extra call shows that the private interface was really asked. The counter is static because
    // the test holds no pointer to the object the factory makes.
    EXPECT_EQ(VEKFakeDomainPrivate::calls.load(), callsBefore + 1);
  }
}

// --- Typing -----------------------------------------------------------------------

struct TypeGetterRow {
  const char* name;
  HRESULT (*facade)(VEKIType_var&);
  // The typing function the facade must reach. The names do not always match: GetMaterialCoreType
  // goes to GetMatRefCoreType, while GetMaterialCorePortType goes to GetMatVectorCorePortType.
  kit::TypingFunction function;
};

// GetMaterialCoreVectorType is left out because its answer depends on the start-up switch read at
// load; the two builds of the switch test cover it. A new type getter that simply forwards needs
// one row here.
const TypeGetterRow kTypeGetters[] = {
    {"GetDomainCompositesType", &MT::GetDomainCompositesType,
     kit::TypingFunction::GetDomainCompositesType},
    {"GetDomainDraftingType", &MT::GetDomainDraftingType,
     kit::TypingFunction::GetDomainDraftingType},
    {"GetDomainLinearElasticType", &MT::GetDomainLinearElasticType,
     kit::TypingFunction::GetDomainLinearElasticType},
    {"GetDomainRenderingType", &MT::GetDomainRenderingType,
     kit::TypingFunction::GetDomainRenderingType},
    {"GetDomainSimulationType", &MT::GetDomainSimulationType,
     kit::TypingFunction::GetDomainSimulationType},
    {"GetMaterialCoreType", &MT::GetMaterialCoreType, kit::TypingFunction::GetMatRefCoreType},
    {"GetMaterialCoveringType", &MT::GetMaterialCoveringType,
     kit::TypingFunction::GetMatRefCoveringType},
    {"GetMaterialCorePortType", &PT::GetMaterialCorePortType,
     kit::TypingFunction::GetMatVectorCorePortType},
    {"GetMaterialCoveringPortType", &PT::GetMaterialCoveringPortType,
     kit::TypingFunction::GetMatVectorCoveringPortType},
    {"GetMaterialCoveringVectorType", &PT::GetMaterialCoveringVectorType,
     kit::TypingFunction::GetMatVectorCoveringType},
};

TEST(VEKMaterialToolsTypingTest, TypeGettersForwardToTheirOwnTypingFunction) {
  const VEKIType_var type = VEKMakeKnowledgeType("VEKFacadeTestType");
  const VEKIType_var previous = VEKMakeKnowledgeType("VEKFacadePrevious");
  for (const TypeGetterRow& row : kTypeGetters) {
    SCOPED_TRACE(row.name);
    for (const HRESULT result : {S_OK, S_FALSE, E_FAIL}) {
      kit::TypingAnswer answer;
      answer.result = result;
      answer.type = type;
      // The answer is installed for this round alone and is gone once the inner loop ends. The
      // call after that loop depends on this to meet the typing function's default.
      const kit::ScopedTypingAnswer installed(row.function, answer);
      kit::ResetTypingCallCounts();
      VEKIType_var out = previous;
      EXPECT_EQ(row.facade(out), result);
      // The type is expected with E_FAIL too: the facade passes on both the result and the handle
      // and does not clear the handle on failure.
      EXPECT_EQ(out, type.Get());
      // Every typing function is counted, not just the expected one. A facade wired to a
      // neighbouring function, or asking a second one on the way, is caught even if its answer
      // looks right.
      for (int f = 0; f < kit::kTypingFunctionCount; ++f) {
        const auto function = static_cast<kit::TypingFunction>(f);
        EXPECT_EQ(kit::TypingCallCount(function), function == row.function ? 1u : 0u) << f;
      }
    }
    // Without an answer the typing function's default comes back unchanged.
    VEKIType_var out = previous;
    EXPECT_EQ(row.facade(out), E_NOTIMPL);
    EXPECT_EQ(out, previous.Get());
  }
}

TEST(VEKMaterialToolsTypingTest, IsAMaterialInNavAsksInOrderAndStopsAtTheFirstYes) {
  // A failing check counts as a plain no and does not end the search; the next check is still
  // asked.
  const HRESULT kOther = E_FAIL;
  struct Case {
    HRESULT generic, vector, decal;
    unsigned char answer;
    std::size_t genericCalls, vectorCalls, decalCalls;
  };
  // S_OK alone is a yes. In the third row E_FAIL and S_FALSE are passed over and the decal check
  // decides, giving 1 after three calls. In the last row the decal check gives 2, which is not
  // negative and so no failure code, but the answer is still 0.
  const Case cases[] = {
      {S_OK, S_OK, S_OK, 1, 1, 0, 0},
      {S_FALSE, S_OK, S_OK, 1, 1, 1, 0},
      {kOther, S_FALSE, S_OK, 1, 1, 1, 1},
      {S_FALSE, S_FALSE, S_FALSE, 0, 1, 1, 1},
      {kOther, E_NOTIMPL, static_cast<HRESULT>(2), 0, 1, 1, 1},
  };
  VEKFakePLMComponent component;
  const VEKILqeObject_var knowledge = VEKMakeFakeLqeObject();
  // The component answers VEKILqeObject through an implementation for its
  // late type; the checks see that object.
  const ScopedImplementation lqe(VEKFakePLMComponent::ClassName(), IID_VEKILqeObject,
                                 VEKHandOut(knowledge.Get()));
  // A null component is not refused. The checks are asked in the same order with a null object,
  // and their answers decide as usual, so a null component can even be answered with 1.
  for (VEKIPLMComponent* asked :
       {static_cast<VEKIPLMComponent*>(&component), static_cast<VEKIPLMComponent*>(nullptr)}) {
    for (const Case& row : cases) {
      SCOPED_TRACE(testing::Message() << (asked ? "component " : "null ") << row.generic << ' '
                                      << row.vector << ' ' << row.decal);
      // Declared before the installed answers, whose checks write to it through a reference.
      // Locals end in reverse order, so the list outlives them; being new for each row, it holds
      // the objects of one call.
      std::vector<const VEKILqeObject*> seen;
      const auto answering = [&seen](HRESULT iResult) {
        kit::TypingAnswer answer;
        // The result is captured by value because the parameter ends when the outer lambda
        // returns, before the check is ever called. The list is captured by reference so that all
        // three checks record into the same one.
        answer.check = [iResult, &seen](const VEKILqeObject* iObject) {
          seen.push_back(iObject);
          return iResult;
        };
        return answer;
      };
      const kit::ScopedTypingAnswer generic(kit::TypingFunction::CheckIsMatGeneric,
                                            answering(row.generic));
      const kit::ScopedTypingAnswer vector(kit::TypingFunction::CheckIsMatVector,
                                           answering(row.vector));
      const kit::ScopedTypingAnswer decal(kit::TypingFunction::CheckIsDecalRef,
                                          answering(row.decal));
      kit::ResetTypingCallCounts();
      EXPECT_EQ(PT::IsAMaterialInNav(asked), row.answer);
      EXPECT_EQ(kit::TypingCallCount(kit::TypingFunction::CheckIsMatGeneric), row.genericCalls);
      EXPECT_EQ(kit::TypingCallCount(kit::TypingFunction::CheckIsMatVector), row.vectorCalls);
      EXPECT_EQ(kit::TypingCallCount(kit::TypingFunction::CheckIsDecalRef), row.decalCalls);
      // Each check that was asked must have seen the component's knowledge object and not some
      // other one, or null when no component was given.
      for (const VEKILqeObject* object : seen) EXPECT_EQ(object, asked ? knowledge.Get() : nullptr);
    }
  }
  // Nothing is left held by the calls: the knowledge object, an extension of
  // the component once handed out for it, holds the one reference an
  // extension keeps on its owner.
  EXPECT_EQ(knowledge->GetImpl(), &component);
  EXPECT_EQ(VEKRefCountOf(&component), 2u);
  EXPECT_EQ(VEKRefCountOf(knowledge.Get()), 1u);
}

}  // namespace
