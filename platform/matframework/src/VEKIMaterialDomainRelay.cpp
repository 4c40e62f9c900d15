/*
 * Defines the identifier of VEKIMaterialDomainRelay and implements it on VEKBaseUnknown.
 */
#include <VEKMatFramework/VEKIMaterialDomainRelay.h>

const IID IID_VEKIMaterialDomainRelay = {
    0x56454B01, 0x0005, 0x4000, {0x80, 0, 0, 0, 0, 0, 0x01, 0x05}};

VEK_IMPLEMENT_INTERFACE(VEKIMaterialDomainRelay, VEKBaseUnknown, "VEKMatFramework")
