/// @file
/// @class VEKIOmbLifeCycleOwnerNLSInfo
/// VEKIOmbLifeCycleOwnerNLSInfo: the display texts of a lifecycle owner,
/// implemented for the owner's late type in the interface dictionary.
/// Implementations decide their own threading.
#ifndef VEKMATFRAMEWORK_VEKIOMBLIFECYCLEOWNERNLSINFO_H
#define VEKMATFRAMEWORK_VEKIOMBLIFECYCLEOWNERNLSINFO_H

#include <VEKMatFramework/VEKMatFrameworkExport.h>
#include <VEKSystem/VEKBaseUnknown.h>
#include <VEKSystem/VEKBaseUnknown_var.h>
#include <VEKSystem/VEKMetaClass.h>
#include <VEKSystem/VEKUnicodeString.h>

/// The interface identifier of VEKIOmbLifeCycleOwnerNLSInfo, for QueryInterface.
extern VEKMATFRAMEWORK_EXPORT const IID IID_VEKIOmbLifeCycleOwnerNLSInfo;

class VEKMATFRAMEWORK_EXPORT VEKIOmbLifeCycleOwnerNLSInfo : public VEKBaseUnknown {
  VEK_DECLARE_CLASS_OPERATIONS(VEKIOmbLifeCycleOwnerNLSInfo)
 public:
  /// The owner's display name in oName.
  virtual HRESULT GetName(VEKUnicodeString& oName) = 0;
  /// The display text of the owner's closure method in oMethod.
  virtual HRESULT GetClosureMethod(VEKUnicodeString& oMethod) = 0;
};

/// A handle on a VEKIOmbLifeCycleOwnerNLSInfo (see VEKTypedVar).
using VEKIOmbLifeCycleOwnerNLSInfo_var = VEKTypedVar<VEKIOmbLifeCycleOwnerNLSInfo>;

#endif  // VEKMATFRAMEWORK_VEKIOMBLIFECYCLEOWNERNLSINFO_H
