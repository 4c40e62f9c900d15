/*
 * Defines the identifier of VEKIPLMNavOccurrence and implements it on VEKBaseUnknown.
 */
#include <VEKMatFramework/VEKIPLMNavOccurrence.h>

const IID IID_VEKIPLMNavOccurrence = {
    0x56454B01, 0x001E, 0x4000, {0x80, 0, 0, 0, 0, 0, 0x01, 0x1E}};

VEK_IMPLEMENT_INTERFACE(VEKIPLMNavOccurrence, VEKBaseUnknown, "VEKMatFramework")
