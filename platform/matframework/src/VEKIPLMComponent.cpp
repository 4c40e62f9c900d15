/*
 * Defines the identifier of VEKIPLMComponent and implements it on VEKBaseUnknown.
 */
#include <VEKMatFramework/VEKIPLMComponent.h>

const IID IID_VEKIPLMComponent = {0x56454B01, 0x0019, 0x4000, {0x80, 0, 0, 0, 0, 0, 0x01, 0x19}};

VEK_IMPLEMENT_INTERFACE(VEKIPLMComponent, VEKBaseUnknown, "VEKMatFramework")
