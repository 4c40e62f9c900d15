// A plugin for the out-of-memory table, built twice. The loading build
// registers a component factory and an implementation as it loads, and a
// catalog text too when VEK_OOM_PLUGIN_TEXT is set, and never removes them
// (they must leave with the plugin); a registration that runs out of memory
// is recorded as missing instead of ending the load. The bare build registers nothing, so that the first
// object of its class is what first makes the platform record the module.
// Both export a maker of that class's objects, what registered, and a
// subscription whose callback is the plugin's code.
#include <cstdlib>
#include <new>

#include <VEKSystem/VEKIAlias.h>
#include <VEKSystem/VEKMetaClass.h>
#include <VEKSystem/VEKNotification.h>
#include <VEKSystem/VEKSubscription.h>
#include <VEKSystem/VEKSystemRegistration.h>
#include <VEKSystem/VEKUnicodeString.h>

class VEKOomPluginAlias : public VEKIAlias {
  VEK_DECLARE_CLASS_OPERATIONS(VEKOomPluginAlias)
 public:
  VEKUnicodeString GetAliasText() const override { return VEKUnicodeString("from the plugin"); }
};

VEK_IMPLEMENT_CLASS(VEKOomPluginAlias, VEKIAlias, VEKClassKindImplementation, nullptr,
                    "VEKOomPlugin")

namespace {

VEKBaseUnknown* MakeAlias() { return new VEKOomPluginAlias; }

// Bits of what registered as the plugin loaded.
unsigned gRegistered = 0;

#ifndef VEK_OOM_PLUGIN_BARE
template <class Registration>
void Try(unsigned iBit, Registration iRegister) {
  try {
    iRegister();
    gRegistered |= iBit;
  } catch (const std::bad_alloc&) {
  }
}

const bool gLoaded = [] {
  namespace reg = VEKSystemRegistration;
  Try(1, [] { reg::RegisterComponentFactory("VEKOomPlugin_Component", &MakeAlias); });
  Try(2, [] { reg::RegisterImplementation("VEKOomPlugin_Type", IID_VEKIAlias, &MakeAlias); });
  if (std::getenv("VEK_OOM_PLUGIN_TEXT") != nullptr)
    Try(4, [] { reg::RegisterCatalogText("VEKOomPlugin", "Key", "from the plugin"); });
  return true;
}();
#endif

}  // namespace

extern "C" __attribute__((visibility("default"))) unsigned VEKOomPlugin_Registered() {
  return gRegistered;
}

// An object of the plugin's class made by its own code with a plain new:
// one reference for the caller, or null without memory.
extern "C" __attribute__((visibility("default"))) VEKBaseUnknown* VEKOomPlugin_MakeObject() {
  return MakeAlias();
}

// Subscribes iSubscriber on iPublisher for every notification, with a
// callback of the plugin's that counts its calls in *iCalls.
extern "C" __attribute__((visibility("default"))) HRESULT VEKOomPlugin_Subscribe(
    VEKBaseUnknown* iPublisher, VEKEventSubscriber* iSubscriber, int* iCalls,
    VEKSubscriptionToken* oToken) {
  return VEKSubscribe(
      iPublisher, VEKNotification::MetaObject(), iSubscriber,
      [](VEKEventSubscriber*, VEKBaseUnknown*, VEKNotification*, void* iData) {
        ++*static_cast<int*>(iData);
      },
      iCalls, oToken);
}
