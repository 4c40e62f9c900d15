/*
 * Implements VEKOmbObjectInContext as a class directly on VEKBaseUnknown, with defaulted
 * construction and destruction.
 */
#include <VEKMatFramework/VEKOmbObjectInContext.h>

VEK_IMPLEMENT_CLASS(VEKOmbObjectInContext, VEKBaseUnknown, VEKClassKindImplementation,
                    VEK_NULL_LATE_TYPE, "VEKMatFramework")

VEKOmbObjectInContext::VEKOmbObjectInContext() noexcept = default;

VEKOmbObjectInContext::~VEKOmbObjectInContext() = default;
