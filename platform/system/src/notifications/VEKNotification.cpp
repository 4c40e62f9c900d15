#include <VEKSystem/VEKNotification.h>

VEK_IMPLEMENT_CLASS(VEKNotification, VEKBaseUnknown, VEKClassKindImplementation,
                    VEK_NULL_LATE_TYPE, "VEKSystem")

VEKNotification::VEKNotification(int iMode) noexcept : _mode(iMode) {}

VEKNotification::VEKNotification(const VEKNotification& iOther) noexcept
    : VEKBaseUnknown(iOther), _mode(iOther._mode) {}

VEKNotification& VEKNotification::operator=(const VEKNotification& iOther) noexcept {
  VEKBaseUnknown::operator=(iOther);
  _mode = iOther._mode;
  return *this;
}

VEKNotification::~VEKNotification() = default;
