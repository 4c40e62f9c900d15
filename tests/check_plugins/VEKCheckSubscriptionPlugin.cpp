// A plugin that subscribes as it loads, with a callback of its own, on a
// publisher and with a subscriber that it makes itself (objects of the
// platform's classes, which do not hold the plugin): one that ends the
// subscription and releases both as it unloads, and one that leaves them
// (VEK_CHECK_PLUGIN_LEFT_SUBSCRIPTION), which `vekmat check` must report.
// It declares no class, so that nothing tells the platform of its unloading.
#include <VEKSystem/VEKNotification.h>
#include <VEKSystem/VEKObject.h>
#include <VEKSystem/VEKSubscription.h>

namespace {

void OnNotification(VEKEventSubscriber*, VEKBaseUnknown*, VEKNotification*, void*) {}

struct Subscription {
  Subscription() {
    VEKSubscribe(publisher, VEKNotification::MetaObject(), subscriber, &OnNotification, nullptr,
                 &token);
  }
#if !defined(VEK_CHECK_PLUGIN_LEFT_SUBSCRIPTION)
  ~Subscription() {
    VEKEndSubscription(token);
    subscriber->Release();
    publisher->Release();
  }
#endif
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;

  VEKBaseUnknown* publisher = new VEKBaseUnknown;
  VEKEventSubscriber* subscriber = new VEKEventSubscriber;
  VEKSubscriptionToken token = 0;
};
const Subscription gSubscription;

}  // namespace
