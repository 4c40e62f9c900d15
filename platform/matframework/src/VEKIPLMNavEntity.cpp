/*
 * Defines the identifier of VEKIPLMNavEntity and implements it on VEKBaseUnknown.
 */
#include <VEKMatFramework/VEKIPLMNavEntity.h>

const IID IID_VEKIPLMNavEntity = {0x56454B01, 0x001C, 0x4000, {0x80, 0, 0, 0, 0, 0, 0x01, 0x1C}};

VEK_IMPLEMENT_INTERFACE(VEKIPLMNavEntity, VEKBaseUnknown, "VEKMatFramework")
