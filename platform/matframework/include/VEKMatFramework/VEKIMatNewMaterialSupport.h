/// @file
/// @class VEKIMatNewMaterialSupport
/// VEKIMatNewMaterialSupport: an object that a material can be applied to (the
/// support named in applied-material notifications). Implementations decide
/// their own threading.
#ifndef VEKMATFRAMEWORK_VEKIMATNEWMATERIALSUPPORT_H
#define VEKMATFRAMEWORK_VEKIMATNEWMATERIALSUPPORT_H

#include <VEKMatFramework/VEKMatFrameworkExport.h>
#include <VEKSystem/VEKBaseUnknown.h>
#include <VEKSystem/VEKBaseUnknown_var.h>
#include <VEKSystem/VEKMetaClass.h>

/// The interface identifier of VEKIMatNewMaterialSupport, for QueryInterface.
extern VEKMATFRAMEWORK_EXPORT const IID IID_VEKIMatNewMaterialSupport;

class VEKMATFRAMEWORK_EXPORT VEKIMatNewMaterialSupport : public VEKBaseUnknown {
  VEK_DECLARE_CLASS_OPERATIONS(VEKIMatNewMaterialSupport)
 public:
  /// The object the material is applied on, which may differ from the
  /// support itself: one reference for the caller in oObject, or null on
  /// failure.
  virtual HRESULT GetSupportedObject(VEKBaseUnknown*& oObject) = 0;
};

/// A handle on a VEKIMatNewMaterialSupport (see VEKTypedVar).
using VEKIMatNewMaterialSupport_var = VEKTypedVar<VEKIMatNewMaterialSupport>;

#endif  // VEKMATFRAMEWORK_VEKIMATNEWMATERIALSUPPORT_H
