/*
 * Defines the identifier of VEKIPLMNavReference and implements it on VEKBaseUnknown.
 */
#include <VEKMatFramework/VEKIPLMNavReference.h>

const IID IID_VEKIPLMNavReference = {0x56454B01, 0x001D, 0x4000, {0x80, 0, 0, 0, 0, 0, 0x01, 0x1D}};

VEK_IMPLEMENT_INTERFACE(VEKIPLMNavReference, VEKBaseUnknown, "VEKMatFramework")
