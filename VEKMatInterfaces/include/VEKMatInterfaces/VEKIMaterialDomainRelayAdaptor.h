/// @file
/// VEKIMaterialDomainRelayAdaptor: the ready-made base of domain relays.
/// Every operation of VEKIMaterialDomainRelay answers E_NOTIMPL and hands back
/// nothing, so that extension code overrides only what it supports. The
/// adaptor holds no data and declares no meta-class of its own: the class
/// operations are those of VEKIMaterialDomainRelay.
///
/// Threading: the defaults touch no state and may run on any thread at once;
/// a derived relay decides its own threading.
#ifndef VEKMATINTERFACES_VEKIMATERIALDOMAINRELAYADAPTOR_H
#define VEKMATINTERFACES_VEKIMATERIALDOMAINRELAYADAPTOR_H

#include <VEKMatFramework/VEKIMaterialDomainRelay.h>
#include <VEKMatInterfaces/VEKMatInterfacesExport.h>
#include <VEKSystem/VEKUnicodeString.h>

class VEKISpecObject;

/// Default implementation of VEKIMaterialDomainRelay for extensions to
/// derive from.
class VEKMATINTERFACES_EXPORT VEKIMaterialDomainRelayAdaptor : public VEKIMaterialDomainRelay {
 public:
  /// Born with one reference, owned by whoever made it.
  VEKIMaterialDomainRelayAdaptor();
  /// Copies only what the base interface copies: a new object of its own.
  VEKIMaterialDomainRelayAdaptor(const VEKIMaterialDomainRelayAdaptor& iOther);
  /// Assigns only what the base interface assigns; gives this object.
  VEKIMaterialDomainRelayAdaptor& operator=(const VEKIMaterialDomainRelayAdaptor& iOther);
  /// Ends the base interface object.
  ~VEKIMaterialDomainRelayAdaptor() override;

  /// E_NOTIMPL; iSpecName is left untouched.
  HRESULT AddApplicativeSpec(VEKUnicodeString& iSpecName) override;
  /// Sets oSpec to null and answers E_NOTIMPL; iSpecName is left untouched.
  HRESULT GetApplicativeSpec(VEKUnicodeString& iSpecName, VEKISpecObject*& oSpec) override;
};

#endif  // VEKMATINTERFACES_VEKIMATERIALDOMAINRELAYADAPTOR_H
