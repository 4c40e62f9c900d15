/*
 * Defines the visualization refresh manager's interface identifier and implements its interface
 * over VEKBaseUnknown.
 */
#include <VEKMatFramework/VEKIMatVisuRefreshManager.h>

const IID IID_VEKIMatVisuRefreshManager = {
    0x56454B01, 0x000A, 0x4000, {0x80, 0, 0, 0, 0, 0, 0x01, 0x0A}};

VEK_IMPLEMENT_INTERFACE(VEKIMatVisuRefreshManager, VEKBaseUnknown, "VEKMatFramework")
