/*
 * Implements VEKImplementationAdapter over VEKEventSubscriber as an implementation-kind class,
 * passing the null late type.
 */
#include <VEKSystem/VEKObject.h>

VEK_IMPLEMENT_CLASS(VEKImplementationAdapter, VEKEventSubscriber, VEKClassKindImplementation,
                    VEK_NULL_LATE_TYPE, "VEKSystem")

VEKImplementationAdapter::~VEKImplementationAdapter() = default;
