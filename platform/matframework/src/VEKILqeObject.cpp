#include <VEKMatFramework/VEKILqeObject.h>

// A namespace-scope const stays internal unless an extern declaration precedes it.
const IID IID_VEKILqeObject = {0x56454B01, 0x001A, 0x4000, {0x80, 0, 0, 0, 0, 0, 0x01, 0x1A}};

VEK_IMPLEMENT_INTERFACE(VEKILqeObject, VEKBaseUnknown, "VEKMatFramework")
