#include <VEKSystem/VEKObject.h>

VEK_IMPLEMENT_CLASS(VEKEventSubscriber, VEKBaseUnknown, VEKClassKindImplementation,
                    VEK_NULL_LATE_TYPE, "VEKSystem")

VEKEventSubscriber::~VEKEventSubscriber() = default;
