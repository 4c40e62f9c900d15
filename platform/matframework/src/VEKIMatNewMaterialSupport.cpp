/*
 * Defines the identifier of VEKIMatNewMaterialSupport and implements that interface over
 * VEKBaseUnknown.
 */
#include <VEKMatFramework/VEKIMatNewMaterialSupport.h>

const IID IID_VEKIMatNewMaterialSupport = {
    0x56454B01, 0x0017, 0x4000, {0x80, 0, 0, 0, 0, 0, 0x01, 0x17}};

VEK_IMPLEMENT_INTERFACE(VEKIMatNewMaterialSupport, VEKBaseUnknown, "VEKMatFramework")
