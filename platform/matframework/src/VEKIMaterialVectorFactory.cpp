/*
 * Defines the identifier of VEKIMaterialVectorFactory and implements it on VEKBaseUnknown.
 */
#include <VEKMatFramework/VEKIMaterialVectorFactory.h>

const IID IID_VEKIMaterialVectorFactory = {
    0x56454B01, 0x000F, 0x4000, {0x80, 0, 0, 0, 0, 0, 0x01, 0x0F}};

VEK_IMPLEMENT_INTERFACE(VEKIMaterialVectorFactory, VEKBaseUnknown, "VEKMatFramework")
