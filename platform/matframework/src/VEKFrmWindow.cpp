/*
 * Implements a window object that stores the title given at construction, based on VEKBaseUnknown.
 */
#include <VEKMatFramework/VEKFrmWindow.h>

VEK_IMPLEMENT_CLASS(VEKFrmWindow, VEKBaseUnknown, VEKClassKindImplementation, VEK_NULL_LATE_TYPE,
                    "VEKMatFramework")

VEKFrmWindow::VEKFrmWindow(const VEKUnicodeString& iTitle) : _title(iTitle) {}

VEKFrmWindow::~VEKFrmWindow() = default;
