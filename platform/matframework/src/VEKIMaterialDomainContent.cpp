/*
 * Defines the identifier of VEKIMaterialDomainContent and implements it on VEKBaseUnknown.
 */
#include <VEKMatFramework/VEKIMaterialDomainContent.h>

const IID IID_VEKIMaterialDomainContent = {
    0x56454B01, 0x0008, 0x4000, {0x80, 0, 0, 0, 0, 0, 0x01, 0x08}};

VEK_IMPLEMENT_INTERFACE(VEKIMaterialDomainContent, VEKBaseUnknown, "VEKMatFramework")
