/// @file
/// @class VEKIMatVisuServices
/// VEKIMatVisuServices: the material visualisation services. Made by name as the
/// component "VEKMatVisuServices". Implementations decide their own threading.
#ifndef VEKMATFRAMEWORK_VEKIMATVISUSERVICES_H
#define VEKMATFRAMEWORK_VEKIMATVISUSERVICES_H

#include <VEKMatFramework/VEKIPLMNavReference.h>
#include <VEKMatFramework/VEKIPLMNavRepOccurrence.h>
#include <VEKMatFramework/VEKMatFrameworkExport.h>
#include <VEKSystem/VEKBaseUnknown.h>
#include <VEKSystem/VEKBaseUnknown_var.h>
#include <VEKSystem/VEKMetaClass.h>

/// The interface identifier of VEKIMatVisuServices, for QueryInterface.
extern VEKMATFRAMEWORK_EXPORT const IID IID_VEKIMatVisuServices;

class VEKMATFRAMEWORK_EXPORT VEKIMatVisuServices : public VEKBaseUnknown {
  VEK_DECLARE_CLASS_OPERATIONS(VEKIMatVisuServices)
 public:
  /// The display layer of the sticker iSticker applied through iReference on
  /// iRepOccurrence, in ioLayer: S_OK. On failure ioLayer is left as it was.
  virtual HRESULT ComputeStickerLayer(VEKBaseUnknown_var iSticker,
                                      VEKIPLMNavReference_var iReference,
                                      VEKIPLMNavRepOccurrence_var iRepOccurrence,
                                      unsigned int& ioLayer) = 0;
};

/// A handle on a VEKIMatVisuServices (see VEKTypedVar).
using VEKIMatVisuServices_var = VEKTypedVar<VEKIMatVisuServices>;

#endif  // VEKMATFRAMEWORK_VEKIMATVISUSERVICES_H
