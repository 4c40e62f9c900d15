/*
 * Defines the identifier of VEKIMaterialDomainPrivate and implements it on VEKBaseUnknown.
 */
#include <VEKMatFramework/VEKIMaterialDomainPrivate.h>

const IID IID_VEKIMaterialDomainPrivate = {
    0x56454B01, 0x0004, 0x4000, {0x80, 0, 0, 0, 0, 0, 0x01, 0x04}};

VEK_IMPLEMENT_INTERFACE(VEKIMaterialDomainPrivate, VEKBaseUnknown, "VEKMatFramework")
