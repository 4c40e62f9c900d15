/*
 * Defines the material import factory's identifier and ties its interface to VEKBaseUnknown.
 */
#include <VEKMatFramework/VEKIMatImportFactory.h>

const IID IID_VEKIMatImportFactory = {
    0x56454B01, 0x0011, 0x4000, {0x80, 0, 0, 0, 0, 0, 0x01, 0x11}};

VEK_IMPLEMENT_INTERFACE(VEKIMatImportFactory, VEKBaseUnknown, "VEKMatFramework")
