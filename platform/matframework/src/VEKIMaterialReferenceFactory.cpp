/*
 * Defines the identifier of VEKIMaterialReferenceFactory and implements it on VEKBaseUnknown.
 */
#include <VEKMatFramework/VEKIMaterialReferenceFactory.h>

const IID IID_VEKIMaterialReferenceFactory = {
    0x56454B01, 0x0010, 0x4000, {0x80, 0, 0, 0, 0, 0, 0x01, 0x10}};

VEK_IMPLEMENT_INTERFACE(VEKIMaterialReferenceFactory, VEKBaseUnknown, "VEKMatFramework")
