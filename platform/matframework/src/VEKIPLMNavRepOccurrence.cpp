/*
 * Defines the identifier of VEKIPLMNavRepOccurrence and implements it on VEKBaseUnknown.
 */
#include <VEKMatFramework/VEKIPLMNavRepOccurrence.h>

const IID IID_VEKIPLMNavRepOccurrence = {
    0x56454B01, 0x001F, 0x4000, {0x80, 0, 0, 0, 0, 0, 0x01, 0x1F}};

VEK_IMPLEMENT_INTERFACE(VEKIPLMNavRepOccurrence, VEKBaseUnknown, "VEKMatFramework")
