// Guide: send and receive an applied-material notification.
#include <VEKMatInterfaces/VEKAppMatAddNotif.h>
#include <VEKMatInterfaces/VEKAppMatRemoveNotif.h>
#include <VEKMatInterfaces/VEKAppliedMatNotif.h>
#include <VEKSystem/VEKObject.h>
#include <VEKSystem/VEKSubscription.h>

#include "VEKGuideCheck.h"

namespace {

//! [subscriber]
// A view that follows the materials applied in a document.
class MaterialView : public VEKEventSubscriber {
 public:
  // Called on the sending thread, with no platform lock held: it may send,
  // subscribe or end subscriptions itself.
  void OnApplied(VEKBaseUnknown*, VEKNotification* iNotification, void*) {
    if (iNotification->IsAKindOf("VEKAppMatRemoveNotif"))
      ++removed;
    else
      ++applied;
  }
  int applied = 0;
  int removed = 0;
};
//! [subscriber]

}  // namespace

int main() {
  const std::size_t live = VEKLiveObjectCount();
  {
    //! [subscribe]
    VEKBaseUnknown* document = new VEKObject("GuideDocument", nullptr);  // the publisher
    MaterialView* view = new MaterialView;                               // the subscriber

    // One subscription for VEKAppliedMatNotif receives the add, change and
    // remove notifications. Neither object is kept alive by it.
    VEKSubscriptionToken token = 0;
    HRESULT subscribed =
        VEKSubscribe(document, VEKAppliedMatNotif::MetaObject(), view,
                     &VEKCallMethod<MaterialView, &MaterialView::OnApplied>, nullptr, &token);
    VEKScopedSubscription subscription(token);  // ended as it goes out of scope
    //! [subscribe]
    //! [send]
    VEKAppMatAddNotif added;
    added.SetType(VEKMatAppliedOnGeometry);
    int reached = VEKSendNotification(document, &added);  // 1: the view ran

    VEKAppMatRemoveNotif removed;
    reached += VEKSendNotification(document, &removed);  // and once more
    //! [send]
    VEKGuideCheck(subscribed == S_OK && token != 0, "the subscription is made");
    VEKGuideCheck(reached == 2, "each send reaches the view once");
    VEKGuideCheck(view->applied == 1 && view->removed == 1, "the view saw both");
    //! [gone]
    // A subscriber that dies is never called: its subscriptions leave with it.
    view->Release();
    int afterwards = VEKSendNotification(document, &added);  // 0
    document->Release();
    //! [gone]
    VEKGuideCheck(afterwards == 0, "a gone subscriber is not called");
    VEKGuideCheck(VEKLiveSubscriptionCount() == 0, "no subscription is left behind");
  }
  VEKGuideCheck(VEKLiveObjectCount() == live, "no platform object is left behind");
  return 0;
}
