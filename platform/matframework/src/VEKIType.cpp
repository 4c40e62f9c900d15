/*
 * Defines the identifier of VEKIType and implements it on VEKBaseUnknown.
 */
#include <VEKMatFramework/VEKIType.h>

const IID IID_VEKIType = {0x56454B01, 0x0001, 0x4000, {0x80, 0, 0, 0, 0, 0, 0x01, 0x01}};

VEK_IMPLEMENT_INTERFACE(VEKIType, VEKBaseUnknown, "VEKMatFramework")
