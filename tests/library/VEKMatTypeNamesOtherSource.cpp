// A second source including the type names, to show that it gets copies of
// its own.
#include <VEKMatInterfaces/VEKMatTypeNames.h>

const VEKUnicodeString* VEKOtherSourceRenderingDisc() { return &VEKMatRepRenderingDisc; }
const VEKString* VEKOtherSourceMaterialName() { return &VEKMatMaterialName; }
