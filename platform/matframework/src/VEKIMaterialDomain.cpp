/*
 * Defines the material domain's interface identifier and implements its interface.
 */
#include <VEKMatFramework/VEKIMaterialDomain.h>

const IID IID_VEKIMaterialDomain = {0x56454B01, 0x0002, 0x4000, {0x80, 0, 0, 0, 0, 0, 0x01, 0x02}};

VEK_IMPLEMENT_INTERFACE(VEKIMaterialDomain, VEKBaseUnknown, "VEKMatFramework")
