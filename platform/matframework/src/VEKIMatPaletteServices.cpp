/*
 * Defines the palette services' interface identifier and names VEKBaseUnknown as the base.
 */
#include <VEKMatFramework/VEKIMatPaletteServices.h>

const IID IID_VEKIMatPaletteServices = {
    0x56454B01, 0x000D, 0x4000, {0x80, 0, 0, 0, 0, 0, 0x01, 0x0D}};

VEK_IMPLEMENT_INTERFACE(VEKIMatPaletteServices, VEKBaseUnknown, "VEKMatFramework")
