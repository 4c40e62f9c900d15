/// @file
/// @class VEKIMaterialDomainInfo
/// VEKIMaterialDomainInfo: what a domain manager tells the materials framework
/// about one material domain. Domain managers implement it for the late type
/// "<discipline>_MaterialDomainManager". Implementations decide their own
/// threading.
#ifndef VEKMATFRAMEWORK_VEKIMATERIALDOMAININFO_H
#define VEKMATFRAMEWORK_VEKIMATERIALDOMAININFO_H

#include <VEKMatFramework/VEKMatFrameworkExport.h>
#include <VEKSystem/VEKBaseUnknown.h>
#include <VEKSystem/VEKBaseUnknown_var.h>
#include <VEKSystem/VEKMetaClass.h>
#include <VEKSystem/VEKUnicodeString.h>

/// The interface identifier of VEKIMaterialDomainInfo, for QueryInterface.
extern VEKMATFRAMEWORK_EXPORT const IID IID_VEKIMaterialDomainInfo;

class VEKMATFRAMEWORK_EXPORT VEKIMaterialDomainInfo : public VEKBaseUnknown {
  VEK_DECLARE_CLASS_OPERATIONS(VEKIMaterialDomainInfo)
 public:
  /// The name of the domain's root feature type.
  virtual HRESULT GetRootFeatureType(VEKUnicodeString& oType) = 0;
  /// S_OK when the domain uses the simulation representation.
  virtual HRESULT UseK2SimuRep() = 0;
  /// A further message catalog the domain's texts come from.
  virtual HRESULT GetAdditionalCatalog(VEKUnicodeString& oCatalog) = 0;
  /// The client-side catalog (first) and its companion (second).
  virtual HRESULT GetAdditionalClientCatalog(VEKUnicodeString& oCatalog,
                                             VEKUnicodeString& oCompanion) = 0;
  /// Whether a material may carry several domains of this kind (non-zero).
  virtual HRESULT AllowMultiple(int& oAllow) = 0;
  /// Integration data, in this order: domain type name, application feature
  /// type, message catalog, message key of the display name, small icon name,
  /// 32x32 icon name. Null pointers are skipped.
  virtual HRESULT GetIntegrationInformation(VEKUnicodeString* oType,
                                            VEKUnicodeString* oAppFeature,
                                            VEKUnicodeString* oCatalog,
                                            VEKUnicodeString* oNlsKey,
                                            VEKUnicodeString* oNavIcon,
                                            VEKUnicodeString* oNavIcon32) = 0;
  /// The same without the 32x32 icon.
  virtual HRESULT GetIntegrationInformation(VEKUnicodeString* oType,
                                            VEKUnicodeString* oAppFeature,
                                            VEKUnicodeString* oCatalog,
                                            VEKUnicodeString* oNlsKey,
                                            VEKUnicodeString* oNavIcon) = 0;
};

/// A handle on a VEKIMaterialDomainInfo (see VEKTypedVar).
using VEKIMaterialDomainInfo_var = VEKTypedVar<VEKIMaterialDomainInfo>;

#endif  // VEKMATFRAMEWORK_VEKIMATERIALDOMAININFO_H
