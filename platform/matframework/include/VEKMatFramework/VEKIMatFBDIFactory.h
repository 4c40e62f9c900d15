/// @file
/// @class VEKIMatFBDIFactory
/// VEKIMatFBDIFactory: makes the sessions through which materials are brought in
/// by file-based data import. Made by name as the component "VEKMatFBDIFactory".
/// Implementations decide their own threading.
#ifndef VEKMATFRAMEWORK_VEKIMATFBDIFACTORY_H
#define VEKMATFRAMEWORK_VEKIMATFBDIFACTORY_H

#include <VEKMatFramework/VEKMatFrameworkExport.h>
#include <VEKSystem/VEKBaseUnknown.h>
#include <VEKSystem/VEKBaseUnknown_var.h>
#include <VEKSystem/VEKMetaClass.h>

/// The interface identifier of VEKIMatFBDIFactory, for QueryInterface.
extern VEKMATFRAMEWORK_EXPORT const IID IID_VEKIMatFBDIFactory;

class VEKMATFRAMEWORK_EXPORT VEKIMatFBDIFactory : public VEKBaseUnknown {
  VEK_DECLARE_CLASS_OPERATIONS(VEKIMatFBDIFactory)
 public:
  /// A new import session: one reference for the caller in oSession, or null
  /// on failure.
  virtual HRESULT CreateImportSession(VEKBaseUnknown*& oSession) = 0;
};

/// A handle on a VEKIMatFBDIFactory (see VEKTypedVar).
using VEKIMatFBDIFactory_var = VEKTypedVar<VEKIMatFBDIFactory>;

#endif  // VEKMATFRAMEWORK_VEKIMATFBDIFACTORY_H
