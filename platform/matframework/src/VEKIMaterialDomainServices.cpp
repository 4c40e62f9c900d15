/*
 * Defines the identifier of VEKIMaterialDomainServices and implements it on VEKBaseUnknown.
 */
#include <VEKMatFramework/VEKIMaterialDomainServices.h>

const IID IID_VEKIMaterialDomainServices = {
    0x56454B01, 0x0007, 0x4000, {0x80, 0, 0, 0, 0, 0, 0x01, 0x07}};

VEK_IMPLEMENT_INTERFACE(VEKIMaterialDomainServices, VEKBaseUnknown, "VEKMatFramework")
