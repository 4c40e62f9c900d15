/*
 * Defines the identifier of VEKIPLMProducts and implements it on VEKBaseUnknown.
 */
#include <VEKMatFramework/VEKIPLMProducts.h>

const IID IID_VEKIPLMProducts = {0x56454B01, 0x0018, 0x4000, {0x80, 0, 0, 0, 0, 0, 0x01, 0x18}};

VEK_IMPLEMENT_INTERFACE(VEKIPLMProducts, VEKBaseUnknown, "VEKMatFramework")
