// Subscriptions whose callback is a plugin's code: the plugin stays mapped
// while its callback runs, also when it is unloaded meanwhile, and its
// subscriptions leave when it is unloaded, whether the platform loaded it or
// the host opened and closed it with the loader.
#include <dlfcn.h>

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include <VEKSystem/VEKBaseUnknown_var.h>
#include <VEKSystem/VEKNotification.h>
#include <VEKSystem/VEKObject.h>
#include <VEKSystem/VEKPlugin.h>
#include <VEKSystem/VEKSubscription.h>

#include "support/VEKSystemFakes.h"

namespace {

constexpr const char* kPlugin = VEK_SUBSCRIBER_PLUGIN_PATH;

using SubscribeFunction = VEKEventSubscriber* (*)(VEKBaseUnknown*, VEKMetaClass*, void (*)(void*),
                                                  void*, VEKSubscriptionToken*);

bool Mapped() {
  void* handle = dlopen(kPlugin, RTLD_LAZY | RTLD_NOLOAD);
  if (handle != nullptr) dlclose(handle);
  return handle != nullptr;
}

SubscribeFunction FindSubscribe() {
  void* handle = dlopen(kPlugin, RTLD_LAZY | RTLD_NOLOAD);
  if (handle == nullptr) return nullptr;
  auto* found = reinterpret_cast<SubscribeFunction>(dlsym(handle, "VEKSubscriberPluginSubscribe"));
  dlclose(handle);
  return found;
}

// Lets the callback run into the host and wait there until the host says
// it may return.
struct Gate {
  std::atomic<bool> entered{false};
  std::atomic<bool> open{false};
  static void During(void* iGate) {
    auto* gate = static_cast<Gate*>(iGate);
    gate->entered = true;
    while (!gate->open) std::this_thread::yield();
  }
};

TEST(VEKNotificationPlugin, ThePluginStaysMappedWhileItsCallbackRunsThroughItsUnloading) {
  VEKPlugin* plugin = VEKLoadPlugin(kPlugin);
  ASSERT_NE(plugin, nullptr) << dlerror();
  const SubscribeFunction subscribe = FindSubscribe();
  ASSERT_NE(subscribe, nullptr);
  const VEKBaseUnknown_var publisher(new VEKFakeAlias, VEKAdoptRef);
  const std::size_t before = VEKLiveSubscriptionCount();
  Gate gate;
  VEKSubscriptionToken token = 0;
  VEKEventSubscriber* subscriber =
      subscribe(publisher.Get(), VEKNotification::MetaObject(), &Gate::During, &gate, &token);
  ASSERT_NE(subscriber, nullptr);
  EXPECT_EQ(VEKLiveSubscriptionCount(), before + 1);

  int ran = -1;
  std::thread sender([&] {
    VEKNotification notification;
    ran = VEKSendNotification(publisher.Get(), &notification);
  });
  while (!gate.entered) std::this_thread::yield();
  VEKUnloadPlugin(plugin);
  EXPECT_EQ(VEKLiveSubscriptionCount(), before) << "its subscriptions left as it was unloaded";
  EXPECT_TRUE(Mapped()) << "its callback is still running";
  gate.open = true;
  sender.join();
  EXPECT_EQ(ran, 1) << "the callback ran to its end";
  EXPECT_FALSE(Mapped()) << "closed once its callback returned";

  VEKNotification notification;
  EXPECT_EQ(VEKSendNotification(publisher.Get(), &notification), 0);
  VEKEndSubscription(token);
  subscriber->Release();
}

TEST(VEKNotificationPlugin, ASubscriptionOfAPluginClosedByTheHostLeavesWithIt) {
  void* handle = dlopen(kPlugin, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(handle, nullptr) << dlerror();
  const auto subscribe =
      reinterpret_cast<SubscribeFunction>(dlsym(handle, "VEKSubscriberPluginSubscribe"));
  ASSERT_NE(subscribe, nullptr);
  const VEKBaseUnknown_var publisher(new VEKFakeAlias, VEKAdoptRef);
  const std::size_t before = VEKLiveSubscriptionCount();
  VEKSubscriptionToken token = 0;
  VEKEventSubscriber* subscriber =
      subscribe(publisher.Get(), VEKNotification::MetaObject(), nullptr, nullptr, &token);
  ASSERT_NE(subscriber, nullptr);
  VEKNotification notification;
  EXPECT_EQ(VEKSendNotification(publisher.Get(), &notification), 1);
  dlclose(handle);
  EXPECT_FALSE(Mapped());
  // Its callback is never called unmapped: the send finds the module gone,
  // and the subscription leaves.
  EXPECT_EQ(VEKSendNotification(publisher.Get(), &notification), 0);
  EXPECT_EQ(VEKLiveSubscriptionCount(), before);
  VEKEndSubscription(token);
  subscriber->Release();
}

}  // namespace
