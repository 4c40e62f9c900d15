// Internal: keeps the plugin that holds a subscription's callback mapped
// while the callback runs, through the module records of VEKModulePin.h.
// A subscription keeps a reference on the record of its callback's module
// (none for code that never leaves); each call holds the module as one user
// for its length, and is refused once the module has started to unload. The
// subscriptions of a module leave with its other registrations
// (VEKRetireRegistrationsOf calls VEKRetireSubscriptionsOf).
//
// Threading: any number of calls on any threads at once.
#ifndef VEKSYSTEM_SRC_VEKSUBSCRIPTIONMODULE_H
#define VEKSYSTEM_SRC_VEKSUBSCRIPTIONMODULE_H

#include <VEKSystem/VEKSubscription.h>

class VEKModulePin;

// The record of the module holding iCallback, with one reference for the
// caller; null for code that never leaves. Throws std::bad_alloc when the
// record cannot be made, so that the subscription fails instead of calling
// the callback unheld.
VEKModulePin* VEKSubscriptionModuleOf(VEKNotificationCallback iCallback);

// Takes every subscription whose callback lies in iModule out of the table.
void VEKRetireSubscriptionsOf(const VEKModulePin* iModule) noexcept;

// One call of a callback of iModule (null: code that never leaves): holds
// the module for the call, and takes over one reference on its record.
class VEKSubscriptionModuleHold {
 public:
  explicit VEKSubscriptionModuleHold(VEKModulePin* iModule) noexcept;
  ~VEKSubscriptionModuleHold();
  VEKSubscriptionModuleHold(const VEKSubscriptionModuleHold&) = delete;
  VEKSubscriptionModuleHold& operator=(const VEKSubscriptionModuleHold&) = delete;

  // False when the module is unloading: the callback must not be called.
  explicit operator bool() const noexcept { return _held; }

 private:
  VEKModulePin* const _module;
  bool _held;
};

#endif  // VEKSYSTEM_SRC_VEKSUBSCRIPTIONMODULE_H
