// An example extension domain: the domain manager of "dsc_matref_rep_Sample".
//
// A domain manager tells the materials framework how one material domain is
// presented. It implements VEKIMaterialDomainInfo for the late type named by
// its discipline followed by "_MaterialDomainManager". Deriving from
// VEKMatDomainInfoAdapter gives every operation a default answer, so the
// manager overrides only what its domain supports: here, the integration
// information that the domain registry (VEKMDI) reads when it is built.
//
// The plugin is a MODULE library. Loading it runs the static
// VEKFillDictionary below, which enters the manager in the interface
// dictionary; unloading it takes the entry out again. The registry must be
// built after the plugin is loaded to see the domain.
#include <VEKMatFramework/VEKIMaterialDomainInfo.h>
#include <VEKMatInterfaces/VEKMatDomainInfoAdapter.h>
#include <VEKSystem/VEKFillDictionary.h>
#include <VEKSystem/VEKMetaClass.h>
#include <VEKSystem/VEKUnicodeString.h>

// Not exported: the plugin's only entry point is the dictionary entry below.
class VEKSampleDomainManager : public VEKMatDomainInfoAdapter {
  VEK_DECLARE_CLASS_OPERATIONS(VEKSampleDomainManager)
 public:
  VEKSampleDomainManager() = default;

  // Keeps the five-string overload of the adapter visible beside ours.
  using VEKMatDomainInfoAdapter::GetIntegrationInformation;

  // What the registry shows for the domain: its type name, the feature type
  // of its application data, the catalog and key of its display name, and
  // its two navigation icons. A pointer may be null: write only through the
  // ones given.
  HRESULT GetIntegrationInformation(VEKUnicodeString* oType, VEKUnicodeString* oAppFeature,
                                    VEKUnicodeString* oCatalog, VEKUnicodeString* oNlsKey,
                                    VEKUnicodeString* oNavIcon,
                                    VEKUnicodeString* oNavIcon32) override {
    Write(oType, "Sample");
    Write(oAppFeature, "SampleFeature");
    Write(oCatalog, "VEKSampleDomain");  // VEKSampleDomain.nls, shipped beside the plugin
    Write(oNlsKey, "SampleDomain");
    Write(oNavIcon, "I_MatDomain_Nav_Sample");
    Write(oNavIcon32, "I_MatDomain_Nav_Sample_32x32");
    return S_OK;
  }

 private:
  static void Write(VEKUnicodeString* oTarget, const char* iText) {
    if (oTarget != nullptr) *oTarget = iText;
  }
};

// The meta-class names the class as a data extension of the manager's late
// type: that is the late type the dictionary files the implementation under.
VEK_IMPLEMENT_CLASS(VEKSampleDomainManager, VEKMatDomainInfoAdapter, VEKClassKindDataExtension,
                    "dsc_matref_rep_Sample_MaterialDomainManager", "VEKSampleDomain")

namespace {

// Makes one manager; null when no memory is given.
VEKBaseUnknown* CreateSampleDomainManager() { return new VEKSampleDomainManager; }

// The creation function the dictionary calls for each query of an object of
// the late type: ToCreateBOA makes the manager, attaches it to the object
// queried and hands out its VEKIMaterialDomainInfo.
IUnknown* CreateBOASampleDomainManager(VEKBaseUnknown* iOwner, VEKBaseUnknown* iOuter) {
  return ToCreateBOA(iOwner, iOuter, VEKSampleDomainManager::MetaObject(),
                     IID_VEKIMaterialDomainInfo, &CreateSampleDomainManager);
}

// Entered when the plugin is loaded, taken out when it is unloaded.
const VEKFillDictionary gSampleDomainManagerEntry(VEKSampleDomainManager::MetaObject(),
                                                  VEKIMaterialDomainInfo::MetaObject(),
                                                  &CreateBOASampleDomainManager, nullptr, 1);

}  // namespace
