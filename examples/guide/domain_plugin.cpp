// Guide: an extension domain manager, built as a plugin (a MODULE library).
// Loading it enters the manager in the interface dictionary; unloading it
// takes the entry out. The registry shows the domain when it is built after
// the plugin was loaded.
#include <VEKMatFramework/VEKIMaterialDomainInfo.h>
#include <VEKMatInterfaces/VEKMatDomainInfoAdapter.h>
#include <VEKSystem/VEKFillDictionary.h>
#include <VEKSystem/VEKMetaClass.h>

//! [manager]
// The adapter answers every operation; a manager overrides what its domain
// supports. Here: what the registry shows for the domain.
class VEKGuideDomainManager : public VEKMatDomainInfoAdapter {
  VEK_DECLARE_CLASS_OPERATIONS(VEKGuideDomainManager)
 public:
  using VEKMatDomainInfoAdapter::GetIntegrationInformation;
  // Any pointer may be null: write only through the ones given.
  HRESULT GetIntegrationInformation(VEKUnicodeString* oType, VEKUnicodeString* oAppFeature,
                                    VEKUnicodeString* oCatalog, VEKUnicodeString* oNlsKey,
                                    VEKUnicodeString* oNavIcon,
                                    VEKUnicodeString* oNavIcon32) override {
    if (oType != nullptr) *oType = "Guide";
    if (oAppFeature != nullptr) *oAppFeature = "GuideFeature";
    if (oCatalog != nullptr) *oCatalog = "VEKGuideDomain";  // VEKGuideDomain.nls
    if (oNlsKey != nullptr) *oNlsKey = "GuideDomain";
    if (oNavIcon != nullptr) *oNavIcon = "I_MatDomain_Nav_Guide";
    if (oNavIcon32 != nullptr) *oNavIcon32 = "I_MatDomain_Nav_Guide_32x32";
    return S_OK;
  }
};

// A data extension of the late type "<discipline>_MaterialDomainManager",
// for one of the registry's extension candidates, "dsc_matref_rep_RDM_DAV".
VEK_IMPLEMENT_CLASS(VEKGuideDomainManager, VEKMatDomainInfoAdapter, VEKClassKindDataExtension,
                    "dsc_matref_rep_RDM_DAV_MaterialDomainManager", "VEKGuideDomain")

namespace {
VEKBaseUnknown* CreateGuideDomainManager() { return new VEKGuideDomainManager; }

IUnknown* CreateBOAGuideDomainManager(VEKBaseUnknown* iOwner, VEKBaseUnknown* iOuter) {
  return ToCreateBOA(iOwner, iOuter, VEKGuideDomainManager::MetaObject(),
                     IID_VEKIMaterialDomainInfo, &CreateGuideDomainManager);
}

// Entered when the plugin is loaded, taken out when it is unloaded.
const VEKFillDictionary gGuideDomainManagerEntry(VEKGuideDomainManager::MetaObject(),
                                                 VEKIMaterialDomainInfo::MetaObject(),
                                                 &CreateBOAGuideDomainManager, nullptr, 1);
}  // namespace
//! [manager]
