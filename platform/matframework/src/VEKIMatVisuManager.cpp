/*
 * Defines the identifier and the interface implementation of VEKIMatVisuManager.
 */
#include <VEKMatFramework/VEKIMatVisuManager.h>

const IID IID_VEKIMatVisuManager = {0x56454B01, 0x000B, 0x4000, {0x80, 0, 0, 0, 0, 0, 0x01, 0x0B}};

VEK_IMPLEMENT_INTERFACE(VEKIMatVisuManager, VEKBaseUnknown, "VEKMatFramework")
