#include "support/VEKLiveObjectListener.h"

#include <VEKSystem/VEKSystemTestKit.h>

void VEKLiveObjectListener::OnTestStart(const testing::TestInfo&) {
  _atStart = VEKSystemTestKit::LiveObjectCount();
  _subscriptionsAtStart = VEKSystemTestKit::LiveSubscriptionCount();
}

// End events reach listeners in reverse order of registration, so this
// failure is recorded before the result printer reports the test.
void VEKLiveObjectListener::OnTestEnd(const testing::TestInfo&) {
  const std::size_t atEnd = VEKSystemTestKit::LiveObjectCount();
  EXPECT_EQ(atEnd, _atStart) << "live base objects at the end of the test differ from the start";
  EXPECT_EQ(VEKSystemTestKit::LiveSubscriptionCount(), _subscriptionsAtStart)
      << "live subscriptions at the end of the test differ from the start";
}
