/*
 * Defines the identifier and the interface implementation of VEKIMatVisuServices.
 */
#include <VEKMatFramework/VEKIMatVisuServices.h>

const IID IID_VEKIMatVisuServices = {0x56454B01, 0x0009, 0x4000, {0x80, 0, 0, 0, 0, 0, 0x01, 0x09}};

VEK_IMPLEMENT_INTERFACE(VEKIMatVisuServices, VEKBaseUnknown, "VEKMatFramework")
