/*
 * Defines the identifier of VEKISpecObject and implements it on VEKBaseUnknown.
 */
#include <VEKMatFramework/VEKISpecObject.h>

const IID IID_VEKISpecObject = {0x56454B01, 0x001B, 0x4000, {0x80, 0, 0, 0, 0, 0, 0x01, 0x1B}};

VEK_IMPLEMENT_INTERFACE(VEKISpecObject, VEKBaseUnknown, "VEKMatFramework")
