/*
 * Defines the identifier of VEKIMaterialProtectedFactory and implements it on VEKBaseUnknown.
 */
#include <VEKMatFramework/VEKIMaterialProtectedFactory.h>

const IID IID_VEKIMaterialProtectedFactory = {
    0x56454B01, 0x000E, 0x4000, {0x80, 0, 0, 0, 0, 0, 0x01, 0x0E}};

VEK_IMPLEMENT_INTERFACE(VEKIMaterialProtectedFactory, VEKBaseUnknown, "VEKMatFramework")
