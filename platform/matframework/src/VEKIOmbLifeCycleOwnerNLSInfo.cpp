/*
 * Defines the identifier of VEKIOmbLifeCycleOwnerNLSInfo and implements it on VEKBaseUnknown.
 */
#include <VEKMatFramework/VEKIOmbLifeCycleOwnerNLSInfo.h>

const IID IID_VEKIOmbLifeCycleOwnerNLSInfo = {
    0x56454B01, 0x0020, 0x4000, {0x80, 0, 0, 0, 0, 0, 0x01, 0x20}};

VEK_IMPLEMENT_INTERFACE(VEKIOmbLifeCycleOwnerNLSInfo, VEKBaseUnknown, "VEKMatFramework")
