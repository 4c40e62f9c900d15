/// @file
/// @class VEKMatDomainInfoAdapter
/// VEKMatDomainInfoAdapter: the ready-made base of domain managers. A domain
/// manager implements VEKIMaterialDomainInfo for the late type
/// "<discipline>_MaterialDomainManager"; deriving from this adapter gives every
/// operation a default answer, so that a manager overrides only what its
/// domain supports. For an extension domain the registry (VEKMDI) calls only
/// the six-string GetIntegrationInformation, once, when it is built.
///
/// The adapter declares no meta-class of its own and holds no data.
///
/// Threading: the defaults touch no state and may run on any thread at once;
/// a derived manager decides its own threading.
#ifndef VEKMATINTERFACES_VEKMATDOMAININFOADAPTER_H
#define VEKMATINTERFACES_VEKMATDOMAININFOADAPTER_H

#include <VEKMatFramework/VEKIMaterialDomainInfo.h>
#include <VEKMatInterfaces/VEKMatInterfacesExport.h>
#include <VEKSystem/VEKUnicodeString.h>

class VEKMATINTERFACES_EXPORT VEKMatDomainInfoAdapter : public VEKIMaterialDomainInfo {
 public:
  VEKMatDomainInfoAdapter();
  ~VEKMatDomainInfoAdapter() override;

  /// S_OK; ioType is left as it was.
  HRESULT GetRootFeatureType(VEKUnicodeString& ioType) override;
  /// S_OK.
  HRESULT UseK2SimuRep() override;
  /// S_OK; ioCatalog is left as it was.
  HRESULT GetAdditionalCatalog(VEKUnicodeString& ioCatalog) override;
  /// Answers what this object's own GetAdditionalCatalog (the most-derived
  /// override) answers for ioCatalog; ioCompanion is left as it was.
  HRESULT GetAdditionalClientCatalog(VEKUnicodeString& ioCatalog,
                                     VEKUnicodeString& ioCompanion) override;
  /// Sets oAllow to 0 and answers S_FALSE: one domain of this kind per material.
  HRESULT AllowMultiple(int& oAllow) override;
  /// S_FALSE; nothing is written (null pointers are accepted). A manager
  /// that keeps this default still adds its registry row, with all six
  /// strings empty.
  HRESULT GetIntegrationInformation(VEKUnicodeString* oType, VEKUnicodeString* oAppFeature,
                                    VEKUnicodeString* oCatalog, VEKUnicodeString* oNlsKey,
                                    VEKUnicodeString* oNavIcon,
                                    VEKUnicodeString* oNavIcon32) override;
  /// S_FALSE; nothing is written (null pointers are accepted).
  HRESULT GetIntegrationInformation(VEKUnicodeString* oType, VEKUnicodeString* oAppFeature,
                                    VEKUnicodeString* oCatalog, VEKUnicodeString* oNlsKey,
                                    VEKUnicodeString* oNavIcon) override;
};

#endif  // VEKMATINTERFACES_VEKMATDOMAININFOADAPTER_H
