// Plugins with one fault each that `vekmat check` must find, chosen by one
// VEK_CHECK_PLUGIN_... definition: errors (a class name clash, a component
// that cannot be made, an implementation whose object does not answer its
// interface, a framework component that does not answer the interface the
// material tools ask it for, a leaked object, a registration left after
// unloading, a plugin that stays mapped, one that hangs or crashes while it
// is asked, a domain manager for a new discipline the registry never asks
// for) and warnings (a manager whose integration information fails, one that
// gives an empty type, one whose catalog or key is missing, an implementation that
// shadows another, a late type nothing asks for, a plugin that registers
// nothing); one sound plugin registering one thing of each kind; and one
// that counts its loads.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include <VEKMatFramework/VEKIMatPaletteServices.h>
#include <VEKMatFramework/VEKIMaterialDomainInfo.h>
#include <VEKMatFramework/VEKMatComponentNames.h>
#include <VEKMatFramework/VEKMatFrameworkRegistration.h>
#include <VEKMatInterfaces/VEKMatDomainInfoAdapter.h>
#include <VEKSystem/VEKIAlias.h>
#include <VEKSystem/VEKMetaClass.h>
#include <VEKSystem/VEKObject.h>
#include <VEKSystem/VEKSystemRegistration.h>
#include <VEKSystem/VEKUnicodeString.h>

namespace {

// A domain manager whose integration information answers kResult with the
// type kType.
#if defined(VEK_CHECK_PLUGIN_FAILING_MANAGER)
constexpr HRESULT kResult = E_FAIL;
#else
constexpr HRESULT kResult = S_OK;
#endif
#if defined(VEK_CHECK_PLUGIN_EMPTY_TYPE_MANAGER)
const char kType[] = "";
#else
const char kType[] = "CheckDomain";
#endif

}  // namespace

// The plugin that leaves a registration behind defines no class: the platform
// takes what a plugin with classes never removed away as it finalises, so
// only one without them is known to leave only by a later call.
#if !defined(VEK_CHECK_PLUGIN_LEFT_REGISTRATION)
class VEKCheckDomainManager : public VEKMatDomainInfoAdapter {
  VEK_DECLARE_CLASS_OPERATIONS(VEKCheckDomainManager)
 public:
  using VEKMatDomainInfoAdapter::GetIntegrationInformation;
  HRESULT GetIntegrationInformation(VEKUnicodeString* oType, VEKUnicodeString*,
                                    [[maybe_unused]] VEKUnicodeString* oCatalog,
                                    [[maybe_unused]] VEKUnicodeString* oNlsKey, VEKUnicodeString*,
                                    VEKUnicodeString*) override {
#if defined(VEK_CHECK_PLUGIN_HANGS_WHEN_ASKED)
    for (;;) sleep(1);
#endif
    if (oType != nullptr) *oType = kType;
#if defined(VEK_CHECK_PLUGIN_MISSING_CATALOG)
    if (oCatalog != nullptr) *oCatalog = "VEKCheckNoSuchCatalog";
    if (oNlsKey != nullptr) *oNlsKey = "CheckDomain";
#elif defined(VEK_CHECK_PLUGIN_MISSING_KEY)
    if (oCatalog != nullptr) *oCatalog = "VEKMDI";  // the platform's, without this key
    if (oNlsKey != nullptr) *oNlsKey = "VEKCheckNoSuchKey";
#elif defined(VEK_CHECK_PLUGIN_OWN_CATALOG) || defined(VEK_CHECK_PLUGIN_OWN_CATALOG_MISSING_KEY)
    // The plugin's own catalog, in the folder msgcatalog beside it.
    if (oCatalog != nullptr) *oCatalog = "VEKCheckOwnCatalog";
#if defined(VEK_CHECK_PLUGIN_OWN_CATALOG)
    if (oNlsKey != nullptr) *oNlsKey = "CheckDomain";
#else
    if (oNlsKey != nullptr) *oNlsKey = "VEKCheckNoSuchKey";
#endif
#endif
    return kResult;
  }
};

VEK_IMPLEMENT_CLASS(VEKCheckDomainManager, VEKMatDomainInfoAdapter, VEKClassKindImplementation,
                    nullptr, "VEKCheckPlugin")
#endif

#if !defined(VEK_CHECK_PLUGIN_LEFT_REGISTRATION)
// Palette services that do nothing, for a late type.
class VEKCheckPaletteServices : public VEKIMatPaletteServices {
  VEK_DECLARE_CLASS_OPERATIONS(VEKCheckPaletteServices)
 public:
  HRESULT KillPalette(VEKFrmWindow*) override { return S_FALSE; }
  HRESULT ScanProductsForCores(VEKIPLMProducts*, VEKListPtrVEKBaseUnknown&,
                               VEKListPtrVEKBaseUnknown&) override {
    return S_OK;
  }
};

VEK_IMPLEMENT_CLASS(VEKCheckPaletteServices, VEKIMatPaletteServices, VEKClassKindImplementation,
                    nullptr, "VEKCheckPlugin")
#endif

namespace {

#if !defined(VEK_CHECK_PLUGIN_LEFT_REGISTRATION)
[[maybe_unused]] VEKBaseUnknown* MakeManager() { return new VEKCheckDomainManager; }
[[maybe_unused]] VEKBaseUnknown* MakePalette() { return new VEKCheckPaletteServices; }
#endif

using VEKSystemRegistration::ScopedComponentFactory;
using VEKSystemRegistration::ScopedImplementation;

#if defined(VEK_CHECK_PLUGIN_CLASH)
// A second, different declaration of a class that the platform declares.
VEKMetaClass* const gPlatformObject = VEKObject::MetaObject();
VEKMetaClass* const gClash = fct_RetrieveMetaObject("VEKObject", VEKClassKindImplementation,
                                                    nullptr, nullptr, "VEKCheckPlugin", 1);
#elif defined(VEK_CHECK_PLUGIN_NULL_COMPONENT)
const ScopedComponentFactory gFactory("VEKCheckNullComponent",
                                      [] { return static_cast<VEKBaseUnknown*>(nullptr); });
#elif defined(VEK_CHECK_PLUGIN_DEAF_IMPLEMENTATION)
// An object that does not answer the interface it is registered for.
VEKMetaClass* const gAlias = VEKIAlias::MetaObject();
const ScopedImplementation gImplementation("VEKCheckDeafLateType", IID_VEKIAlias, [] {
  return static_cast<VEKBaseUnknown*>(new VEKObject("VEKCheckDeaf", nullptr));
});
#elif defined(VEK_CHECK_PLUGIN_LEAK)
// Each component made keeps a reference that nobody releases.
const ScopedComponentFactory gFactory("VEKCheckLeakyComponent", [] {
  VEKBaseUnknown* made = new VEKObject("VEKCheckLeak", nullptr);
  made->AddRef();
  return made;
});
#elif defined(VEK_CHECK_PLUGIN_LEFT_REGISTRATION)
// Registered without a guard and never removed.
const VEKSystemRegistration::Token gText =
    VEKSystemRegistration::RegisterCatalogText("VEKCheckCatalog", "LeftKey", "left behind");
#elif defined(VEK_CHECK_PLUGIN_STAYS_MAPPED)
// Linked with -z nodelete: dlclose leaves it mapped.
const VEKSystemRegistration::ScopedCatalogText gText("VEKCheckCatalog", "MappedKey", "mapped");
#elif defined(VEK_CHECK_PLUGIN_HANGS_WHEN_ASKED)
// A component that is never made, and a domain manager of an extension
// candidate that never answers the registry.
const ScopedComponentFactory gFactory("VEKCheckHangingComponent", []() -> VEKBaseUnknown* {
  for (;;) sleep(1);
});
const ScopedImplementation gManager("dsc_matref_rep_RDM_DAV_MaterialDomainManager",
                                    IID_VEKIMaterialDomainInfo, &MakeManager);
#elif defined(VEK_CHECK_PLUGIN_UNASKED_MANAGER)
// A new discipline's manager: the registry asks for no such late type.
const ScopedImplementation gManager("dsc_matref_rep_Acoustic_MaterialDomainManager",
                                    IID_VEKIMaterialDomainInfo, &MakeManager);
#elif defined(VEK_CHECK_PLUGIN_DEAF_SERVICE)
// A framework component whose object answers none of the services'
// interfaces (the material tools ask it for VEKIMatVisuServices).
const ScopedComponentFactory gFactory(kVEKMatVisuServices, [] {
  return static_cast<VEKBaseUnknown*>(new VEKObject("VEKCheckDeafService", nullptr));
});
#elif defined(VEK_CHECK_PLUGIN_MISSPELT_LATE_TYPE)
// The palette services under a late type one letter short.
const ScopedImplementation gPalette("VEKMatPaletteService", IID_VEKIMatPaletteServices,
                                    &MakePalette);
#elif defined(VEK_CHECK_PLUGIN_CRASHES_WHEN_ASKED)
// A sound component, listed before a component whose factory crashes.
const ScopedComponentFactory gSound(kVEKMatVisuManager, [] {
  return static_cast<VEKBaseUnknown*>(new VEKObject("VEKCheckSound", nullptr));
});
const ScopedComponentFactory gFactory("VEKCheckCrashingComponent", []() -> VEKBaseUnknown* {
  raise(SIGSEGV);
  return nullptr;
});
#elif defined(VEK_CHECK_PLUGIN_MISSING_CATALOG) || defined(VEK_CHECK_PLUGIN_MISSING_KEY) || \
    defined(VEK_CHECK_PLUGIN_OWN_CATALOG) || defined(VEK_CHECK_PLUGIN_OWN_CATALOG_MISSING_KEY)
const ScopedImplementation gManager("dsc_matref_rep_Sample_MaterialDomainManager",
                                    IID_VEKIMaterialDomainInfo, &MakeManager);
#elif defined(VEK_CHECK_PLUGIN_FAILING_MANAGER)
const ScopedImplementation gManager("dsc_matref_rep_RDM_DAV_MaterialDomainManager",
                                    IID_VEKIMaterialDomainInfo, &MakeManager);
#elif defined(VEK_CHECK_PLUGIN_EMPTY_TYPE_MANAGER)
const ScopedImplementation gManager("dsc_matref_rep_Zelvo_MaterialDomainManager",
                                    IID_VEKIMaterialDomainInfo, &MakeManager);
#elif defined(VEK_CHECK_PLUGIN_SHADOW)
// The second registration hides the first.
const ScopedImplementation gFirst("dsc_matref_rep_Sample_MaterialDomainManager",
                                  IID_VEKIMaterialDomainInfo, &MakeManager);
const ScopedImplementation gSecond("dsc_matref_rep_Sample_MaterialDomainManager",
                                   IID_VEKIMaterialDomainInfo, &MakeManager);
#elif defined(VEK_CHECK_PLUGIN_REGISTERS_ALL)
// One registration of each kind, all sound.
const ScopedComponentFactory gFactory("VEKCheckComponent", [] {
  return static_cast<VEKBaseUnknown*>(new VEKObject("VEKCheckComponentObject", nullptr));
});
const ScopedImplementation gManager("dsc_matref_rep_Sample_MaterialDomainManager",
                                    IID_VEKIMaterialDomainInfo, &MakeManager);
const VEKSystemRegistration::ScopedCatalogText gText("VEKCheckCatalog", "Key", "a text");
// The registration holds its own reference on the type; the creator's goes.
struct KnowledgeTypeRegistration {
  KnowledgeTypeRegistration()
      : type(VEKMatFrameworkRegistration::CreateKnowledgeType("VEKCheckTypeName")),
        registration("VEKCheckType", type) {
    if (type != nullptr) type->Release();
  }
  VEKIType* type;
  VEKMatFrameworkRegistration::ScopedKnowledgeType registration;
};
const KnowledgeTypeRegistration gKnowledgeType;
#elif defined(VEK_CHECK_PLUGIN_NOTHING)
// Registers nothing.
#elif defined(VEK_CHECK_PLUGIN_COUNTS_LOADS)
// Adds a line to the file VEK_CHECK_LOAD_LOG names each time it is loaded.
const bool gLogged = [] {
  if (const char* path = std::getenv("VEK_CHECK_LOAD_LOG")) {
    if (std::FILE* log = std::fopen(path, "a")) {
      std::fputs("loaded\n", log);
      std::fclose(log);
    }
  }
  return true;
}();
#else
#error "define which fault the plugin has"
#endif

}  // namespace
