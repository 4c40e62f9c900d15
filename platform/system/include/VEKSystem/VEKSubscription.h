/// @file
/// The platform's notification mechanism: a subscriber subscribes on a
/// publisher for a notification class, and a send on that publisher calls it
/// back with every notification of that class or of a class derived from it.
///
/// The rules, for hosts and plugin authors:
/// - Any platform object can publish; a subscriber is a VEKEventSubscriber.
///   Neither is kept alive by a subscription: a subscription leaves when its
///   publisher or its subscriber dies, or when the plugin holding its
///   callback is unloaded. Both must die through their last Release, as any
///   object that handed out a weak reference (VEKBaseUnknown.h).
/// - A send runs the matching callbacks on the sending thread, in
///   subscription order, and answers how many ran. No lock of the platform
///   is held while a callback runs; the send holds a reference on the
///   subscriber (and the callback's plugin mapped) for the call.
/// - A callback may send, subscribe and end any subscription, its own
///   included. A subscription ended during a send is not called later in
///   that send; one made during a send is first called by the next send.
/// - A callback that throws stops the send: the callbacks after it do not
///   run, the references the send took are given back, the table is left as
///   the callbacks made it, and the exception reaches the sender.
/// - Ending a subscription never waits: a send on another thread that had
///   already reached it may still be calling it when the end returns; a send
///   that reaches it later does not call it.
///
/// Threading: every function may be called from several threads at once.
/// Sends read the table without a lock (the platform's read-mostly scheme):
/// beyond the reference on each subscriber called (and the hold on a
/// plugin's callback), a send with no change in progress takes no lock and
/// makes no locked instruction.
#ifndef VEKSYSTEM_VEKSUBSCRIPTION_H
#define VEKSYSTEM_VEKSUBSCRIPTION_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <VEKSystem/VEKBaseUnknown.h>

class VEKEventSubscriber;
class VEKMetaClass;
class VEKNotification;

/// What a subscription calls: the subscriber and the client data as given
/// when subscribing, the publisher and the notification as given to the
/// send. Nothing is handed over: the arguments are valid for the call.
using VEKNotificationCallback = void (*)(VEKEventSubscriber* iSubscriber,
                                         VEKBaseUnknown* iPublisher, VEKNotification* iNotification,
                                         void* iClientData);

/// Names one subscription; never 0, never given twice in a process.
using VEKSubscriptionToken = std::uint64_t;

/// Subscribes iSubscriber on iPublisher for notifications of the class
/// iNotificationClass (VEKNotification's meta-class or a derived one's)
/// and its derived classes: each matching send calls iCallback. The
/// publisher is known by its implementing object (GetImpl). S_OK with the
/// token in *oToken; E_INVALIDARG for a null argument or a class that is no
/// notification's; E_OUTOFMEMORY when no memory is given. On failure
/// nothing changes and *oToken is 0.
VEKSYSTEM_EXPORT HRESULT VEKSubscribe(VEKBaseUnknown* iPublisher, VEKMetaClass* iNotificationClass,
                                      VEKEventSubscriber* iSubscriber,
                                      VEKNotificationCallback iCallback, void* iClientData,
                                      VEKSubscriptionToken* oToken) noexcept;

/// Ends the subscription of iToken. Ending one that has ended already, has
/// left with its publisher, subscriber or plugin, or never existed (0) does
/// nothing.
VEKSYSTEM_EXPORT void VEKEndSubscription(VEKSubscriptionToken iToken) noexcept;

/// Sends iNotification on iPublisher: calls, in subscription order, every
/// subscription made on it (before this send began) for the notification's
/// class or one of its bases, whose subscriber is alive. Answers how many
/// callbacks ran; 0 for a null argument. Lets an exception of a callback
/// through, once the send has let go of what it held.
VEKSYSTEM_EXPORT int VEKSendNotification(VEKBaseUnknown* iPublisher,
                                         VEKNotification* iNotification);

/// The subscriptions in force in the whole process, for leak checks (as
/// VEKLiveObjectCount is for objects).
VEKSYSTEM_EXPORT std::size_t VEKLiveSubscriptionCount() noexcept;

/// One subscription in force, for tools that show what a plugin adds.
struct VEKSubscriptionListing {
  /// Its token.
  VEKSubscriptionToken token;
  /// The name of the notification class subscribed for.
  std::string notificationClass;
  /// The file of the module holding its callback; empty for code that
  /// never leaves (the main program, the platform, modules loaded before
  /// main).
  std::string callbackModule;
};

/// Every subscription in force, oldest first. Copies the table under its
/// shared lock: meant for inspection, not for every send.
VEKSYSTEM_EXPORT std::vector<VEKSubscriptionListing> VEKListSubscriptions();

/// A callback that calls the member function Method of the subscriber,
/// whose dynamic class is Subscriber: pass VEKCallMethod<S, &S::F> to
/// VEKSubscribe. Compiled into the module that names it, as the code it
/// calls is.
template <class Subscriber,
          void (Subscriber::*Method)(VEKBaseUnknown* iPublisher, VEKNotification* iNotification,
                                     void* iClientData)>
void VEKCallMethod(VEKEventSubscriber* iSubscriber, VEKBaseUnknown* iPublisher,
                   VEKNotification* iNotification, void* iClientData) {
  (static_cast<Subscriber*>(iSubscriber)->*Method)(iPublisher, iNotification, iClientData);
}

/// Ends a subscription when it goes out of scope.
class VEKScopedSubscription {
 public:
  /// A guard holding no subscription.
  VEKScopedSubscription() noexcept = default;
  /// Takes over the subscription of iToken (0 for none).
  explicit VEKScopedSubscription(VEKSubscriptionToken iToken) noexcept : _token(iToken) {}
  /// Ends the subscription held, if any.
  ~VEKScopedSubscription() { End(); }
  /// Moving hands the subscription over; the source then holds none, and a
  /// target ends its own first.
  ///@{
  VEKScopedSubscription(VEKScopedSubscription&& ioOther) noexcept : _token(ioOther.Release()) {}
  VEKScopedSubscription& operator=(VEKScopedSubscription&& ioOther) noexcept {
    if (this != &ioOther) {
      End();
      _token = ioOther.Release();
    }
    return *this;
  }
  ///@}
  VEKScopedSubscription(const VEKScopedSubscription&) = delete;
  VEKScopedSubscription& operator=(const VEKScopedSubscription&) = delete;

  /// Ends the subscription now; the guard then holds none.
  void End() noexcept {
    if (_token != 0) VEKEndSubscription(Release());
  }
  /// Gives the subscription up without ending it.
  VEKSubscriptionToken Release() noexcept {
    const VEKSubscriptionToken token = _token;
    _token = 0;
    return token;
  }
  /// The token held, or 0.
  VEKSubscriptionToken Token() const noexcept { return _token; }

 private:
  VEKSubscriptionToken _token = 0;
};

#endif  // VEKSYSTEM_VEKSUBSCRIPTION_H
