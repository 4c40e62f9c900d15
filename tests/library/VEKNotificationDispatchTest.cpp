// The platform's notification mechanism with the library's applied-material
// notifications: which subscriptions a send reaches (by class, with derived
// classes), in what order and how many; what a callback may do during a send
// (a table of re-entry cases); that neither publisher nor subscriber is kept
// alive; what a throwing callback does; and sends on eight threads while
// subscriptions come and go.
#include <atomic>
#include <cstddef>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <VEKMatInterfaces/VEKAppMatAddNotif.h>
#include <VEKMatInterfaces/VEKAppMatChangeNotif.h>
#include <VEKMatInterfaces/VEKAppMatRemoveNotif.h>
#include <VEKMatInterfaces/VEKAppliedMatNotif.h>
#include <VEKSystem/VEKBaseUnknown_var.h>
#include <VEKSystem/VEKObject.h>
#include <VEKSystem/VEKSubscription.h>
#include <VEKSystem/VEKSystemTestKit.h>

#include "support/VEKLiveObjectListener.h"
#include "support/VEKSystemFakes.h"

namespace {

// A subscriber that runs what the test gives it on each callback and logs
// its name.
class Subscriber : public VEKEventSubscriber {
 public:
  // Without a log the subscriber still counts its calls. The log is borrowed, so it must outlive
  // the subscriber.
  explicit Subscriber(std::string iName, std::vector<std::string>* ioLog = nullptr)
      : _name(std::move(iName)), _log(ioLog) {}

  // The name is logged and the call counted before the action runs, so a nested send writes its
  // names after this one, and a call whose action throws is still logged and counted.
  void OnNotification(VEKBaseUnknown* iPublisher, VEKNotification* iNotification, void*) {
    // The vector is not locked, so subscribers that several threads call at once must be built
    // without a log.
    if (_log != nullptr) _log->push_back(_name);
    // The pointers are stored without taking a reference. They serve for comparison and must not
    // be followed after the send.
    lastPublisher.store(iPublisher);
    lastNotification.store(iNotification);
    ++calls;
    if (action) action();
  }

  // Unlike the atomics below, this is a plain function object: set it while no send is running. An
  // empty one is skipped.
  std::function<void()> action;
  std::atomic<VEKBaseUnknown*> lastPublisher{nullptr};
  std::atomic<VEKNotification*> lastNotification{nullptr};
  std::atomic<int> calls{0};

 private:
  std::string _name;
  std::vector<std::string>* _log;
};

// Turns the member function into the plain callback that VEKSubscribe takes. It is tied to
// Subscriber, so the object subscribed with it must be one.
constexpr VEKNotificationCallback kOnNotification =
    &VEKCallMethod<Subscriber, &Subscriber::OnNotification>;

// Subscribes iSubscriber on iPublisher for iClass; the token, or 0 after a
// test failure.
VEKSubscriptionToken Subscribe(VEKBaseUnknown* iPublisher, VEKMetaClass* iClass,
                               Subscriber* iSubscriber) {
  // The checks below are not fatal, so a failed subscription still returns to the caller with 0,
  // which VEKEndSubscription accepts.
  VEKSubscriptionToken token = 0;
  EXPECT_EQ(VEKSubscribe(iPublisher, iClass, iSubscriber, kOnNotification, nullptr, &token), S_OK);
  EXPECT_NE(token, 0u);
  return token;
}

// A publisher, three subscribers in the order A, B, C on it for every
// applied-material notification, and the log of their calls.
class ThreeSubscribers : public testing::Test {
 public:
  // Index i means the same subscriber in both vectors: 0 is A, 1 is B, 2 is C. The fixture owns
  // the one reference that each new gives.
  ThreeSubscribers() {
    for (const char* name : {"A", "B", "C"}) {
      subscribers.push_back(new Subscriber(name, &log));
      tokens.push_back(
          Subscribe(publisher.Get(), VEKAppliedMatNotif::MetaObject(), subscribers.back()));
    }
  }
  // Tests may have ended some tokens already, which is harmless, and may have released a
  // subscriber, in which case they must have set its entry to null to prevent a second release
  // here. The publisher is a member and so goes after this body has run.
  ~ThreeSubscribers() override {
    for (VEKSubscriptionToken token : tokens) VEKEndSubscription(token);
    for (Subscriber* subscriber : subscribers)
      if (subscriber != nullptr) subscriber->Release();
  }

  // Clears the log first, so that it holds the names of one send, and returns the number of
  // callbacks that send ran. A callback that sends again must call VEKSendNotification itself, or
  // the names of the outer send would be lost.
  int Send() {
    log.clear();
    return VEKSendNotification(publisher.Get(), &notification);
  }

  // Adopts the reference from new, so this variable holds the sole one and assigning an empty
  // value to it destroys the publisher.
  VEKBaseUnknown_var publisher{new VEKFakeAlias, VEKAdoptRef};
  VEKAppMatChangeNotif notification;
  std::vector<Subscriber*> subscribers;
  std::vector<VEKSubscriptionToken> tokens;
  std::vector<std::string> log;
};

TEST(VEKNotificationDispatch, ASubscriptionReceivesItsClassAndTheClassesDerivedFromIt) {
  VEKAppliedMatNotif applied;
  VEKAppMatAddNotif added;
  VEKAppMatChangeNotif changed;
  VEKAppMatRemoveNotif removed;
  struct Case {
    const char* name;
    VEKMetaClass* subscribed;
    VEKNotification* sent;
    // Expected both as the result of the send and as the subscriber's call count.
    int reached;
  } const cases[] = {
      {"applied receives add", VEKAppliedMatNotif::MetaObject(), &added, 1},
      {"applied receives change", VEKAppliedMatNotif::MetaObject(), &changed, 1},
      {"applied receives remove", VEKAppliedMatNotif::MetaObject(), &removed, 1},
      {"applied receives applied", VEKAppliedMatNotif::MetaObject(), &applied, 1},
      {"the base of all receives remove", VEKNotification::MetaObject(), &removed, 1},
      {"add receives add", VEKAppMatAddNotif::MetaObject(), &added, 1},
      {"add does not receive change", VEKAppMatAddNotif::MetaObject(), &changed, 0},
      {"remove does not receive its base", VEKAppMatRemoveNotif::MetaObject(), &applied, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new publisher and subscriber for each row keep the count at 0 or 1. For example, a change
    // notification sent to a subscription for add gives 0, because the two classes are siblings
    // under the applied one.
    const VEKBaseUnknown_var publisher(new VEKFakeAlias, VEKAdoptRef);
    Subscriber* subscriber = new Subscriber("S");
    const VEKScopedSubscription subscription(Subscribe(publisher.Get(), c.subscribed, subscriber));
    EXPECT_EQ(VEKSendNotification(publisher.Get(), c.sent), c.reached);
    EXPECT_EQ(subscriber->calls, c.reached);
    if (c.reached == 1) {
      EXPECT_EQ(subscriber->lastPublisher, publisher.Get());
      EXPECT_EQ(subscriber->lastNotification, c.sent);
    }
    // Drops the last reference, which already removes the subscription. The scoped token then ends
    // nothing when it goes out of scope.
    subscriber->Release();
  }
}

TEST(VEKNotificationDispatch, BadArgumentsAreRefusedWithNothingChanged) {
  const VEKBaseUnknown_var publisher(new VEKFakeAlias, VEKAdoptRef);
  Subscriber* subscriber = new Subscriber("S");
  VEKMetaClass* const applied = VEKAppliedMatNotif::MetaObject();
  // Starts at a value other than 0, so that a refused call can be seen to have cleared it.
  VEKSubscriptionToken token = 7;
  // A baseline is compared instead of 0, so the check holds whatever else is subscribed.
  const std::size_t before = VEKLiveSubscriptionCount();
  struct Case {
    const char* name;
    std::function<HRESULT()> subscribe;
  } const cases[] = {
      {"null publisher",
       [&] {
         return VEKSubscribe(nullptr, applied, subscriber, kOnNotification, nullptr, &token);
       }},
      {"null class",
       [&] {
         return VEKSubscribe(publisher.Get(), nullptr, subscriber, kOnNotification, nullptr,
                             &token);
       }},
      {"null subscriber",
       [&] {
         return VEKSubscribe(publisher.Get(), applied, nullptr, kOnNotification, nullptr, &token);
       }},
      {"null callback",
       [&] {
         return VEKSubscribe(publisher.Get(), applied, subscriber, nullptr, nullptr, &token);
       }},
      {"a class that is no notification's",
       [&] {
         return VEKSubscribe(publisher.Get(), VEKIAlias::MetaObject(), subscriber, kOnNotification,
                             nullptr, &token);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The row before has left 0 here, which would hide a call that does not write the token.
    token = 7;
    EXPECT_EQ(c.subscribe(), E_INVALIDARG);
    EXPECT_EQ(token, 0u);
    EXPECT_EQ(VEKLiveSubscriptionCount(), before);
  }
  // Kept out of the table because there is no token to look at afterwards.
  EXPECT_EQ(VEKSubscribe(publisher.Get(), applied, subscriber, kOnNotification, nullptr, nullptr),
            E_INVALIDARG);
  VEKAppMatAddNotif added;
  // A send without a publisher or a notification reports 0 callbacks instead of failing.
  EXPECT_EQ(VEKSendNotification(nullptr, &added), 0);
  EXPECT_EQ(VEKSendNotification(publisher.Get(), nullptr), 0);
  EXPECT_EQ(subscriber->calls, 0);
  subscriber->Release();
}

TEST_F(ThreeSubscribers, ASendCallsInSubscriptionOrderAndCountsTheCalls) {
  EXPECT_EQ(Send(), 3);
  EXPECT_EQ(log, (std::vector<std::string>{"A", "B", "C"}));
  // Another publisher's subscriptions are not reached.
  const VEKBaseUnknown_var other(new VEKFakeAlias, VEKAdoptRef);
  EXPECT_EQ(VEKSendNotification(other.Get(), &notification), 0);
}

TEST_F(ThreeSubscribers, APublisherIsKnownByItsImplementingObject) {
  // An extension of the publisher (as a query hands out) reaches the same
  // subscriptions.
  VEKBaseUnknown* extension = new VEKFakeAlias;
  // Makes the publisher the implementing object of the extension. The lookup goes by that object,
  // while the callback is handed the extension pointer unchanged.
  extension->SetImpl(publisher.Get());
  EXPECT_EQ(VEKSendNotification(extension, &notification), 3);
  EXPECT_EQ(subscribers[0]->lastPublisher, extension) << "the callback gets what was sent on";
  extension->Release();
}

// The live count falls by one for each of three ways out: B by its token, C by the death of the
// subscriber, A by the death of the publisher. Ending a dead token leaves the count as it is,
// which the fixture's destructor relies on when it ends all three again.
TEST_F(ThreeSubscribers, EndingATokenTwiceOrAfterItsObjectsAreGoneIsHarmless) {
  const std::size_t before = VEKLiveSubscriptionCount();
  VEKEndSubscription(tokens[1]);
  VEKEndSubscription(tokens[1]);
  VEKEndSubscription(0);
  EXPECT_EQ(VEKLiveSubscriptionCount(), before - 1);
  EXPECT_EQ(Send(), 2);
  EXPECT_EQ(log, (std::vector<std::string>{"A", "C"}));
  // The subscriber goes: its subscription with it; its token ends nothing.
  subscribers[2]->Release();
  // Keeps the fixture's destructor from releasing C a second time.
  subscribers[2] = nullptr;
  EXPECT_EQ(VEKLiveSubscriptionCount(), before - 2);
  VEKEndSubscription(tokens[2]);
  // The publisher goes: every subscription on it too.
  publisher = VEKBaseUnknown_var();
  EXPECT_EQ(VEKLiveSubscriptionCount(), before - 3);
  VEKEndSubscription(tokens[0]);
  EXPECT_EQ(VEKLiveSubscriptionCount(), before - 3);
}

TEST(VEKNotificationDispatch, NeitherPublisherNorSubscriberIsKeptAlive) {
  std::atomic<int> destroyed{0};
  VEKBaseUnknown* publisher = new VEKFakeAlias("publisher", &destroyed);
  Subscriber* subscriber = new Subscriber("S");
  const VEKSubscriptionToken token =
      Subscribe(publisher, VEKAppliedMatNotif::MetaObject(), subscriber);
  // With the count still at 1, the Release below is the last one and destroys the publisher
  // although a subscription on it is in force.
  EXPECT_EQ(VEKRefCountOf(publisher), 1u) << "a subscription holds no reference on its publisher";
  EXPECT_EQ(VEKRefCountOf(subscriber), 1u) << "nor on its subscriber";
  publisher->Release();
  EXPECT_EQ(destroyed, 1);
  // Compares with 0 and not with a baseline, so no other subscription may be alive in the process
  // when this test runs.
  EXPECT_EQ(VEKLiveSubscriptionCount(), 0u);
  VEKEndSubscription(token);
  // A subscriber that dies is never called: its subscriptions left with it.
  const VEKBaseUnknown_var other(new VEKFakeAlias, VEKAdoptRef);
  Subscriber* dying = new Subscriber("D");
  // The token is dropped on purpose: the death of the subscriber ends the subscription.
  Subscribe(other.Get(), VEKAppliedMatNotif::MetaObject(), dying);
  dying->Release();
  EXPECT_EQ(VEKLiveSubscriptionCount(), 0u);
  VEKAppMatAddNotif added;
  EXPECT_EQ(VEKSendNotification(other.Get(), &added), 0);
  subscriber->Release();
}

// Of the four subscriptions, three involve the object in both roles: on itself, on the other
// publisher, and the watcher's on it. Its release takes the count from before + 4 to before + 1,
// so the one on itself is removed once although it matches both roles.
TEST(VEKNotificationDispatch, AnObjectInBothRolesTakesEachOfItsSubscriptionsWithIt) {
  VEKMetaClass* const applied = VEKAppliedMatNotif::MetaObject();
  const std::size_t before = VEKLiveSubscriptionCount();
  const VEKBaseUnknown_var other(new VEKFakeAlias, VEKAdoptRef);
  Subscriber* both = new Subscriber("B");
  Subscriber* watcher = new Subscriber("W");
  Subscribe(both, applied, both);         // on itself
  Subscribe(other.Get(), applied, both);  // as a subscriber elsewhere
  Subscribe(both, applied, watcher);      // as a publisher for another
  const VEKScopedSubscription kept(Subscribe(other.Get(), applied, watcher));
  EXPECT_EQ(VEKLiveSubscriptionCount(), before + 4);
  both->Release();
  EXPECT_EQ(VEKLiveSubscriptionCount(), before + 1);
  VEKAppMatAddNotif added;
  EXPECT_EQ(VEKSendNotification(other.Get(), &added), 1);
  EXPECT_EQ(watcher->calls, 1);
  // Ends the last subscription through its subscriber, before the scoped token goes out of scope.
  watcher->Release();
  EXPECT_EQ(VEKLiveSubscriptionCount(), before);
}

// --- Re-entry ------------------------------------------------------------------

struct ReentryCase {
  const char* name;
  // What A's callback does during the first send, given the fixture.
  std::function<void(ThreeSubscribers&)> duringA;
  // The names logged until the first send returns, including those of a send nested in it.
  std::vector<std::string> firstSend;
  // What the outer send returns. It can differ from the length of the log: in SendsAgain six names
  // are logged, but the outer send ran three callbacks.
  int firstRan;
  // Who the next send reaches.
  std::vector<std::string> secondSend;
};

// Found by GoogleTest through its argument type, so that a failure shows the name of the case and
// not its bytes.
void PrintTo(const ReentryCase& iCase, std::ostream* oOut) { *oOut << iCase.name; }

class VEKNotificationReentry : public ThreeSubscribers,
                               public testing::WithParamInterface<ReentryCase> {};

// Runs two sends for each case: A's callback makes its change during the first, and the second
// shows the subscriptions that are left.
TEST_P(VEKNotificationReentry, ACallbackChangesTheSendItRunsIn) {
  const ReentryCase& c = GetParam();
  bool once = true;
  subscribers[0]->action = [&] {
    // A nested send calls A again. Without this guard SendsAgain would recurse without end.
    if (!once) return;
    once = false;
    c.duringA(*this);
  };
  EXPECT_EQ(Send(), c.firstRan);
  EXPECT_EQ(log, c.firstSend);
  // Removes the action, which refers to locals of this test, before the second send.
  subscribers[0]->action = nullptr;
  EXPECT_EQ(Send(), static_cast<int>(c.secondSend.size()));
  EXPECT_EQ(log, c.secondSend);
}

// One more subscriber on the fixture's publisher, named D, ended with it.
void SubscribeD(ThreeSubscribers& ioFixture) {
  // Stored in the fixture before it is subscribed, so the destructor releases it in either case.
  // The vector may move, but it holds pointers, so a subscriber whose callback is running stays in
  // place.
  ioFixture.subscribers.push_back(new Subscriber("D", &ioFixture.log));
  ioFixture.tokens.push_back(Subscribe(ioFixture.publisher.Get(), VEKAppliedMatNotif::MetaObject(),
                                       ioFixture.subscribers.back()));
}

// Subscribes 64 more, so that the publisher's list moves in memory under
// the send.
void SubscribeManyD(ThreeSubscribers& ioFixture) {
  for (int i = 0; i < 64; ++i) SubscribeD(ioFixture);
}

// iNames followed by iCount times iName.
std::vector<std::string> NamesThen(std::vector<std::string> iNames, int iCount,
                                   const std::string& iName) {
  iNames.insert(iNames.end(), static_cast<std::size_t>(iCount), iName);
  return iNames;
}

// The rows share one rule: a send calls the subscriptions that were in force when it began, skips
// those ended before their turn, and leaves new ones to the next send.
const ReentryCase kReentryCases[] = {
    {"EndsItsOwn",
     [](ThreeSubscribers& f) { VEKEndSubscription(f.tokens[0]); },
     {"A", "B", "C"},
     3,
     {"B", "C"}},
    {"EndsALaterOne",
     [](ThreeSubscribers& f) { VEKEndSubscription(f.tokens[1]); },
     {"A", "C"},
     2,
     {"A", "C"}},
    {"EndsAllOfThem",
     [](ThreeSubscribers& f) {
       // A is already running when its own token ends, so it still counts as 1. B and C are
       // skipped.
       for (VEKSubscriptionToken token : f.tokens) VEKEndSubscription(token);
     },
     {"A"},
     1,
     {}},
    {"SubscribesANewOne", &SubscribeD, {"A", "B", "C"}, 3, {"A", "B", "C", "D"}},
    {"SubscribesManyNewOnes",
     &SubscribeManyD,
     {"A", "B", "C"},
     3,
     NamesThen({"A", "B", "C"}, 64, "D")},
    {"EndsAllOfThemAndSubscribesANewOne",
     [](ThreeSubscribers& f) {
       // The loop must finish before D is added, since SubscribeD appends to the same vector and
       // D's token is to stay in force.
       for (VEKSubscriptionToken token : f.tokens) VEKEndSubscription(token);
       SubscribeD(f);
     },
     {"A"},
     1,
     {"D"}},
    {"EndsALaterOneAndSubscribesAgain",
     [](ThreeSubscribers& f) {
       VEKEndSubscription(f.tokens[1]);
       // Subscribing again gives a new token at the end of the order. B therefore misses the
       // running send and comes after C in the next. The new token replaces the old one so that
       // the fixture ends it.
       f.tokens[1] =
           Subscribe(f.publisher.Get(), VEKAppliedMatNotif::MetaObject(), f.subscribers[1]);
     },
     {"A", "C"},
     2,
     {"A", "C", "B"}},
    {"SendsAgain",
     [](ThreeSubscribers& f) {
       VEKAppMatAddNotif added;
       // The nested send runs in full inside A's callback, so the log reads A, then A, B, C from
       // the inner send, then B, C from the outer one.
       EXPECT_EQ(VEKSendNotification(f.publisher.Get(), &added), 3);
     },
     {"A", "A", "B", "C", "B", "C"},
     3,
     {"A", "B", "C"}},
    {"ReleasesALaterSubscriber",
     [](ThreeSubscribers& f) {
       f.subscribers[2]->Release();
       // C is gone before its turn, and the null entry keeps the destructor from releasing it
       // again.
       f.subscribers[2] = nullptr;
     },
     {"A", "B"},
     2,
     {"A", "B"}},
    {"SubscribesAndEndsOnAnotherPublisher",
     [](ThreeSubscribers& f) {
       // Both locals end inside the callback, the subscription before its publisher. B's
       // subscription on the fixture's publisher is untouched, so the running send still reaches
       // it.
       const VEKBaseUnknown_var other(new VEKFakeAlias, VEKAdoptRef);
       VEKScopedSubscription elsewhere(
           Subscribe(other.Get(), VEKAppliedMatNotif::MetaObject(), f.subscribers[1]));
     },
     {"A", "B", "C"},
     3,
     {"A", "B", "C"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, VEKNotificationReentry, testing::ValuesIn(kReentryCases),
                         [](const testing::TestParamInfo<ReentryCase>& iInfo) {
                           // The name becomes part of the test's name, so each must be unique and
                           // made of letters, digits and underscores.
                           return std::string(iInfo.param.name);
                         });

// Here the change comes when no subscription is left to call. A has already run, so ending it does
// not lower the count of 3, and D does not lengthen the send. The next send also gives 3, but for
// B, C and D.
TEST_F(ThreeSubscribers, WhatTheLastCallbackChangesReachesOnlyTheNextSend) {
  bool once = true;
  subscribers[2]->action = [&] {
    if (!once) return;
    once = false;
    VEKEndSubscription(tokens[0]);
    SubscribeD(*this);
  };
  EXPECT_EQ(Send(), 3);
  EXPECT_EQ(log, (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(Send(), 3);
  EXPECT_EQ(log, (std::vector<std::string>{"B", "C", "D"}));
}

// --- A callback that throws --------------------------------------------------------

TEST_F(ThreeSubscribers, AThrowingCallbackStopsTheSendAndReachesTheSender) {
  subscribers[1]->action = [] { throw std::runtime_error("from B"); };
  // This send does not go through Send(), which would otherwise clear the log.
  log.clear();
  EXPECT_THROW(VEKSendNotification(publisher.Get(), &notification), std::runtime_error);
  EXPECT_EQ(log, (std::vector<std::string>{"A", "B"})) << "C is not called";
  // The send gave back the reference it held on B, and the table is whole.
  EXPECT_EQ(VEKRefCountOf(subscribers[1]), 1u);
  // With the throw removed, a full send of 3 shows that the exception ended no subscription.
  subscribers[1]->action = nullptr;
  EXPECT_EQ(Send(), 3);
}

// --- The test kit's count ------------------------------------------------------------

TEST(VEKNotificationDispatch, TheTestKitFailsATestThatLeaksASubscription) {
  const VEKBaseUnknown_var publisher(new VEKFakeAlias, VEKAdoptRef);
  const VEKBaseUnknown_var subscriber(new Subscriber("S"), VEKAdoptRef);
  // Taken after the publisher and subscriber exist, like the listener's own start, so that the
  // subscription is the one thing added between its two calls.
  const std::size_t before = VEKSystemTestKit::LiveSubscriptionCount();
  VEKLiveObjectListener listener;
  const testing::TestInfo& self = *testing::UnitTest::GetInstance()->current_test_info();
  VEKSubscriptionToken token = 0;
  // Catches the listener's failure so that this test passes. The macro wants exactly one non-fatal
  // failure, with the text given below as part of its message.
  EXPECT_NONFATAL_FAILURE(
      {
        listener.OnTestStart(self);
        token = Subscribe(publisher.Get(), VEKAppliedMatNotif::MetaObject(),
                          static_cast<Subscriber*>(subscriber.Get()));
        listener.OnTestEnd(self);
      },
      "live subscriptions at the end of the test differ from the start");
  EXPECT_EQ(VEKSystemTestKit::LiveSubscriptionCount(), before + 1);
  // Ends the subscription made for the check, so that this test leaves none behind.
  VEKEndSubscription(token);
  EXPECT_EQ(VEKSystemTestKit::LiveSubscriptionCount(), before);
}

// --- Threads -----------------------------------------------------------------------------

TEST(VEKNotificationDispatch, EightThreadsSendWhileSubscriptionsComeAndGo) {
  const VEKBaseUnknown_var publisher(new VEKFakeAlias, VEKAdoptRef);
  // Two subscribers that stay, and one that subscribes, ends, and is
  // replaced by a new object again and again.
  std::vector<Subscriber*> staying = {new Subscriber("A"), new Subscriber("B")};
  std::vector<VEKScopedSubscription> subscriptions;
  for (Subscriber* subscriber : staying)
    subscriptions.emplace_back(
        Subscribe(publisher.Get(), VEKAppliedMatNotif::MetaObject(), subscriber));
  std::atomic<bool> stop{false};
  // The senders count bad results here and the main thread checks them once, after the join.
  std::atomic<int> badCounts{0};
  std::atomic<long> sends{0};
  std::vector<std::thread> senders;
  for (int t = 0; t < 8; ++t) {
    senders.emplace_back([&] {
      // Each thread sends its own notification object, so none is shared between threads.
      VEKAppMatRemoveNotif removed;
      while (!stop.load(std::memory_order_relaxed)) {
        const int ran = VEKSendNotification(publisher.Get(), &removed);
        // Both staying ones, and any of the coming ones still in force.
        if (ran < 2) ++badCounts;
        ++sends;
      }
    });
  }
  // Even rounds end the token first, odd rounds let the subscriber's death end it, giving 1000 of
  // each. A send may hold a reference on the subscriber it is calling, so the Release here need
  // not be the last one.
  for (int round = 0; round < 2000; ++round) {
    Subscriber* coming = new Subscriber("C");
    VEKSubscriptionToken token =
        Subscribe(publisher.Get(), VEKAppliedMatNotif::MetaObject(), coming);
    std::this_thread::yield();
    if (round % 2 == 0) VEKEndSubscription(token);  // ended, then the subscriber dies
    coming->Release();                              // or the subscriber dies with it in force
  }
  while (sends.load() < 1000) std::this_thread::yield();
  // Set once at least 1000 sends are done, so the test cannot pass with the senders hardly having
  // run.
  stop = true;
  // Must come before the checks and the clean-up: the threads use these locals by reference, and
  // the two call counts are sure to match only when no send is halfway between A and B.
  for (std::thread& sender : senders) sender.join();
  EXPECT_EQ(badCounts, 0);
  EXPECT_GT(staying[0]->calls, 0);
  EXPECT_EQ(staying[0]->calls, staying[1]->calls) << "each send reached both staying ones";
  // Ends both subscriptions while their subscribers are still alive, then gives back the
  // references from new.
  subscriptions.clear();
  for (Subscriber* subscriber : staying) subscriber->Release();
}

}  // namespace
