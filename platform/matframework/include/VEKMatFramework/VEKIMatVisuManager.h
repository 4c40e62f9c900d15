/// @file
/// @class VEKIMatVisuManager
/// VEKIMatVisuManager: keeps the display of materials up to date with the
/// objects they are applied to. Made by name as the component
/// "VEKMatVisuManager". Implementations decide their own threading.
#ifndef VEKMATFRAMEWORK_VEKIMATVISUMANAGER_H
#define VEKMATFRAMEWORK_VEKIMATVISUMANAGER_H

#include <VEKMatFramework/VEKMatFrameworkExport.h>
#include <VEKSystem/VEKBaseUnknown.h>
#include <VEKSystem/VEKBaseUnknown_var.h>
#include <VEKSystem/VEKMetaClass.h>

/// The interface identifier of VEKIMatVisuManager, for QueryInterface.
extern VEKMATFRAMEWORK_EXPORT const IID IID_VEKIMatVisuManager;

class VEKMATFRAMEWORK_EXPORT VEKIMatVisuManager : public VEKBaseUnknown {
  VEK_DECLARE_CLASS_OPERATIONS(VEKIMatVisuManager)
 public:
  /// Redraws the materials applied on iObject.
  virtual HRESULT RefreshMaterialDisplay(VEKBaseUnknown* iObject) = 0;
};

/// A handle on a VEKIMatVisuManager (see VEKTypedVar).
using VEKIMatVisuManager_var = VEKTypedVar<VEKIMatVisuManager>;

#endif  // VEKMATFRAMEWORK_VEKIMATVISUMANAGER_H
