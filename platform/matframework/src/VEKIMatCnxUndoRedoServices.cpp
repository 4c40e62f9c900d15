/*
 * Defines the interface identifier for connection undo/redo services, with VEKBaseUnknown as base.
 */
#include <VEKMatFramework/VEKIMatCnxUndoRedoServices.h>

const IID IID_VEKIMatCnxUndoRedoServices = {
    0x56454B01, 0x0015, 0x4000, {0x80, 0, 0, 0, 0, 0, 0x01, 0x15}};

VEK_IMPLEMENT_INTERFACE(VEKIMatCnxUndoRedoServices, VEKBaseUnknown, "VEKMatFramework")
