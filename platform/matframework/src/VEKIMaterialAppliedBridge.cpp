/*
 * Defines the applied-material bridge's interface identifier and implements the interface over
 * VEKBaseUnknown.
 */
#include <VEKMatFramework/VEKIMaterialAppliedBridge.h>

const IID IID_VEKIMaterialAppliedBridge = {
    0x56454B01, 0x0006, 0x4000, {0x80, 0, 0, 0, 0, 0, 0x01, 0x06}};

VEK_IMPLEMENT_INTERFACE(VEKIMaterialAppliedBridge, VEKBaseUnknown, "VEKMatFramework")
