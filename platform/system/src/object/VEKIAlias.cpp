/*
 * Defines the identifier of VEKIAlias and implements it as an interface based on VEKBaseUnknown.
 */
#include <VEKSystem/VEKIAlias.h>

const IID IID_VEKIAlias = {0x56454B00, 0x0002, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 0x02}};

VEK_IMPLEMENT_INTERFACE(VEKIAlias, VEKBaseUnknown, "VEKSystem")
