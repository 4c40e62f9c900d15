/*
 * Defines the identifier of VEKIMaterialDomainInfo and implements it on VEKBaseUnknown.
 */
#include <VEKMatFramework/VEKIMaterialDomainInfo.h>

const IID IID_VEKIMaterialDomainInfo = {
    0x56454B01, 0x0003, 0x4000, {0x80, 0, 0, 0, 0, 0, 0x01, 0x03}};

VEK_IMPLEMENT_INTERFACE(VEKIMaterialDomainInfo, VEKBaseUnknown, "VEKMatFramework")
