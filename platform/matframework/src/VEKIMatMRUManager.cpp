/*
 * Defines the identifier and the interface implementation of VEKIMatMRUManager.
 */
#include <VEKMatFramework/VEKIMatMRUManager.h>

const IID IID_VEKIMatMRUManager = {0x56454B01, 0x0013, 0x4000, {0x80, 0, 0, 0, 0, 0, 0x01, 0x13}};

VEK_IMPLEMENT_INTERFACE(VEKIMatMRUManager, VEKBaseUnknown, "VEKMatFramework")
