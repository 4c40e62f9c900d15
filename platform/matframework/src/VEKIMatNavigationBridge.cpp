/*
 * Defines the navigation bridge's interface identifier and implements the interface over
 * VEKBaseUnknown.
 */
#include <VEKMatFramework/VEKIMatNavigationBridge.h>

const IID IID_VEKIMatNavigationBridge = {
    0x56454B01, 0x000C, 0x4000, {0x80, 0, 0, 0, 0, 0, 0x01, 0x0C}};

VEK_IMPLEMENT_INTERFACE(VEKIMatNavigationBridge, VEKBaseUnknown, "VEKMatFramework")
