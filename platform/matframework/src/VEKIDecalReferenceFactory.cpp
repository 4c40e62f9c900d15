/*
 * Defines the decal reference factory's interface identifier and implements its interface over
 * VEKBaseUnknown.
 */
#include <VEKMatFramework/VEKIDecalReferenceFactory.h>

const IID IID_VEKIDecalReferenceFactory = {
    0x56454B01, 0x0014, 0x4000, {0x80, 0, 0, 0, 0, 0, 0x01, 0x14}};

VEK_IMPLEMENT_INTERFACE(VEKIDecalReferenceFactory, VEKBaseUnknown, "VEKMatFramework")
