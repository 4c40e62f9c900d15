#include <VEKMatFramework/VEKIMatDecalCnxUndoRedoServices.h>

// The value must stay unique, since QueryInterface tells interfaces apart by it.
const IID IID_VEKIMatDecalCnxUndoRedoServices = {
    0x56454B01, 0x0016, 0x4000, {0x80, 0, 0, 0, 0, 0, 0x01, 0x16}};

VEK_IMPLEMENT_INTERFACE(VEKIMatDecalCnxUndoRedoServices, VEKBaseUnknown, "VEKMatFramework")
