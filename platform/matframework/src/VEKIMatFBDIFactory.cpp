/*
 * Defines the identifier and the interface implementation of VEKIMatFBDIFactory.
 */
#include <VEKMatFramework/VEKIMatFBDIFactory.h>

const IID IID_VEKIMatFBDIFactory = {0x56454B01, 0x0012, 0x4000, {0x80, 0, 0, 0, 0, 0, 0x01, 0x12}};

VEK_IMPLEMENT_INTERFACE(VEKIMatFBDIFactory, VEKBaseUnknown, "VEKMatFramework")
