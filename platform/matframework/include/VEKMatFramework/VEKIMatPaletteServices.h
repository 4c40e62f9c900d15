/// @file
/// @class VEKIMatPaletteServices
/// VEKIMatPaletteServices: the material palette of a window and the scan of
/// products for core materials. Reached through a VEKObject of the late type
/// "VEKMatPaletteServices", not as a component. Implementations decide their own
/// threading.
#ifndef VEKMATFRAMEWORK_VEKIMATPALETTESERVICES_H
#define VEKMATFRAMEWORK_VEKIMATPALETTESERVICES_H

#include <VEKMatFramework/VEKMatFrameworkExport.h>
#include <VEKSystem/VEKBaseUnknown.h>
#include <VEKSystem/VEKBaseUnknown_var.h>
#include <VEKSystem/VEKListPtr.h>
#include <VEKSystem/VEKMetaClass.h>

class VEKFrmWindow;
class VEKIPLMProducts;

/// The interface identifier of VEKIMatPaletteServices, for QueryInterface.
extern VEKMATFRAMEWORK_EXPORT const IID IID_VEKIMatPaletteServices;

class VEKMATFRAMEWORK_EXPORT VEKIMatPaletteServices : public VEKBaseUnknown {
  VEK_DECLARE_CLASS_OPERATIONS(VEKIMatPaletteServices)
 public:
  /// Closes the material palette shown in iWindow.
  virtual HRESULT KillPalette(VEKFrmWindow* iWindow) = 0;
  /// Appends to oCores the core materials found under iProducts and to
  /// oSupports, at the same positions, the objects they are applied to. The
  /// lists hold no references.
  virtual HRESULT ScanProductsForCores(VEKIPLMProducts* iProducts, VEKListPtrVEKBaseUnknown& oCores,
                                       VEKListPtrVEKBaseUnknown& oSupports) = 0;
};

/// A handle on a VEKIMatPaletteServices (see VEKTypedVar).
using VEKIMatPaletteServices_var = VEKTypedVar<VEKIMatPaletteServices>;

#endif  // VEKMATFRAMEWORK_VEKIMATPALETTESERVICES_H
