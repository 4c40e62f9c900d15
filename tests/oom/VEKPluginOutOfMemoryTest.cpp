// The plugin rows of the out-of-memory table: loading a plugin, unloading
// it, and the first object of a plugin class, with each allocation failing
// in turn, cold (the first time in the process) and warm (after one whole
// cycle). Whatever runs out, nothing of the plugin may stay in force once it
// is unloaded, and no live object of it may lose its hold on its code. Every
// attempt runs in a child process: a registration that outlives its plugin
// ends the child in unmapped code, which the harness reports.
#include <dlfcn.h>
#include <stdlib.h>

#include <string>

#include <gtest/gtest.h>

#include <VEKSystem/VEKBaseUnknown_var.h>
#include <VEKSystem/VEKIAlias.h>
#include <VEKSystem/VEKInstantiateComponent.h>
#include <VEKSystem/VEKMsgCatalog.h>
#include <VEKSystem/VEKNotification.h>
#include <VEKSystem/VEKObject.h>
#include <VEKSystem/VEKPlugin.h>
#include <VEKSystem/VEKSubscription.h>
#include <VEKSystem/VEKSystemTestKit.h>

#include "oom/VEKOutOfMemoryHarness.h"

namespace {

constexpr const char* kLoadingPlugin = VEK_OOM_PLUGIN_PATH;
constexpr const char* kBarePlugin = VEK_OOM_BARE_PLUGIN_PATH;

// What the loading plugin registers: a component, an implementation and,
// when asked to, a catalog text (the bits of VEKOomPlugin_Registered).
constexpr unsigned kComponent = 1, kImplementation = 2, kText = 4;

// The loading plugin's registrations with or without its catalog text, as
// its load will make them.
unsigned Everything(bool iText) {
  if (iText)
    setenv("VEK_OOM_PLUGIN_TEXT", "1", 1);
  else
    unsetenv("VEK_OOM_PLUGIN_TEXT");
  return kComponent | kImplementation | (iText ? kText : 0);
}

bool Mapped(const char* iPath) {
  void* handle = dlopen(iPath, RTLD_LAZY | RTLD_NOLOAD);
  if (handle == nullptr) return false;
  dlclose(handle);
  return true;
}

// A function the plugin exports; the plugin must be mapped.
template <class Function>
Function* Exported(const char* iPath, const char* iName) {
  void* handle = dlopen(iPath, RTLD_LAZY | RTLD_NOLOAD);
  if (handle == nullptr) return nullptr;
  auto* function = reinterpret_cast<Function*>(dlsym(handle, iName));
  dlclose(handle);
  return function;
}

unsigned Registered() {
  auto* registered = Exported<unsigned()>(kLoadingPlugin, "VEKOomPlugin_Registered");
  return registered != nullptr ? registered() : 0;
}

bool Made(VEKBaseUnknown* iObject) {
  if (iObject == nullptr) return false;
  iObject->Release();
  return true;
}

VEKBaseUnknown* MakeComponent() {
  void* made = nullptr;
  if (FAILED(VEKInstantiateComponent("VEKOomPlugin_Component", IID_VEKIAlias, &made)))
    return nullptr;
  return static_cast<VEKBaseUnknown*>(made);
}

VEKBaseUnknown* MakeImplementation() {
  const VEKBaseUnknown_var owner(new VEKObject("VEKOomPlugin_Type", nullptr), VEKAdoptRef);
  void* found = nullptr;
  if (!owner || FAILED(owner->QueryInterface(IID_VEKIAlias, &found))) return nullptr;
  return static_cast<VEKBaseUnknown*>(found);
}

// The plugin's registrations that lookups find now.
unsigned InForce() {
  unsigned found = 0;
  if (Made(MakeComponent())) found |= kComponent;
  if (Made(MakeImplementation())) found |= kImplementation;
  if (VEKMsgCatalog::BuildMessage("VEKOomPlugin", "Key", nullptr, 0, VEKUnicodeString(), nullptr) ==
      "from the plugin")
    found |= kText;
  return found;
}

std::string AliasText(VEKBaseUnknown* iObject) {
  void* alias = nullptr;
  if (FAILED(iObject->QueryInterface(IID_VEKIAlias, &alias))) return "<no alias>";
  const std::string text = static_cast<VEKIAlias*>(alias)->GetAliasText().Text();
  static_cast<VEKBaseUnknown*>(alias)->Release();
  return text;
}

// The loading plugin loaded and unloaded with memory: it registers
// everything, all of it leaves with it, and so does the plugin.
void WholeCycle(unsigned iEverything) {
  VEKPlugin* plugin = VEKLoadPlugin(kLoadingPlugin);
  ASSERT_NE(plugin, nullptr) << dlerror();
  EXPECT_EQ(Registered(), iEverything);
  EXPECT_EQ(InForce(), iEverything);
  VEKUnloadPlugin(plugin);
  EXPECT_EQ(InForce(), 0u);
  EXPECT_FALSE(Mapped(kLoadingPlugin));
}

// VEKLoadPlugin: null with nothing of the plugin left, or the plugin with
// exactly the registrations whose calls succeeded, all of which leave at
// the unload.
void PluginLoad(VEKOomAttempt& ioAttempt, bool iWarm, bool iText) {
  const unsigned everything = Everything(iText);
  if (iWarm) WholeCycle(everything);
  const std::size_t live = VEKSystemTestKit::LiveObjectCount();
  VEKPlugin* plugin = nullptr;
  ASSERT_EQ(ioAttempt.Armed([&] { plugin = VEKLoadPlugin(kLoadingPlugin); }),
            VEKOomAnswer::kReturned);
  if (plugin != nullptr) {
    const unsigned registered = Registered();
    EXPECT_EQ(InForce(), registered) << "registrations in force against what their calls said";
    if (registered == everything) ioAttempt.Complete();
    VEKUnloadPlugin(plugin);
  }
  EXPECT_EQ(InForce(), 0u) << "a registration outlived the plugin";
  EXPECT_FALSE(Mapped(kLoadingPlugin));
  EXPECT_EQ(VEKSystemTestKit::LiveObjectCount(), live);
  WholeCycle(everything);
}

// VEKUnloadPlugin while an object of the plugin lives: every registration
// leaves at once, and the plugin once the object dies.
void PluginUnload(VEKOomAttempt& ioAttempt, bool iWarm, bool iText) {
  const unsigned everything = Everything(iText);
  if (iWarm) WholeCycle(everything);
  const std::size_t live = VEKSystemTestKit::LiveObjectCount();
  VEKPlugin* plugin = VEKLoadPlugin(kLoadingPlugin);
  ASSERT_NE(plugin, nullptr) << dlerror();
  ASSERT_EQ(InForce(), everything);
  VEKBaseUnknown* object = MakeComponent();
  ASSERT_NE(object, nullptr);
  ASSERT_EQ(ioAttempt.Armed([&] { VEKUnloadPlugin(plugin); }), VEKOomAnswer::kReturned);
  EXPECT_EQ(InForce(), 0u) << "registrations in force after the unload";
  EXPECT_TRUE(Mapped(kLoadingPlugin)) << "unmapped under a live object";
  object->Release();
  EXPECT_FALSE(Mapped(kLoadingPlugin));
  EXPECT_EQ(VEKSystemTestKit::LiveObjectCount(), live);
  ioAttempt.Complete();
  WholeCycle(everything);
}

// VEKUnloadPlugin with nothing of the plugin alive: its registrations leave
// and it closes, whatever runs out.
void PluginUnloadLast(VEKOomAttempt& ioAttempt, bool iWarm) {
  const unsigned everything = Everything(false);
  if (iWarm) WholeCycle(everything);
  const std::size_t live = VEKSystemTestKit::LiveObjectCount();
  VEKPlugin* plugin = VEKLoadPlugin(kLoadingPlugin);
  ASSERT_NE(plugin, nullptr) << dlerror();
  ASSERT_EQ(InForce(), everything);
  ASSERT_EQ(ioAttempt.Armed([&] { VEKUnloadPlugin(plugin); }), VEKOomAnswer::kReturned);
  EXPECT_EQ(InForce(), 0u) << "registrations in force after the unload";
  EXPECT_FALSE(Mapped(kLoadingPlugin)) << "still mapped after the unload of its last use";
  EXPECT_EQ(VEKSystemTestKit::LiveObjectCount(), live);
  ioAttempt.Complete();
  WholeCycle(everything);
}

using MakeObject = VEKBaseUnknown*();

// The bare plugin opened with a raw dlopen, one object of its class made
// and released, and closed: it leaves.
void RawCycle() {
  void* handle = dlopen(kBarePlugin, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(handle, nullptr) << dlerror();
  auto* make = reinterpret_cast<MakeObject*>(dlsym(handle, "VEKOomPlugin_MakeObject"));
  ASSERT_NE(make, nullptr);
  ASSERT_TRUE(Made(make()));
  dlclose(handle);
  EXPECT_FALSE(Mapped(kBarePlugin));
}

// The first object of the class of a raw-opened plugin, made short of
// memory: null, or an object that keeps the plugin mapped after the host's
// dlclose; an object made next, with memory, keeps it mapped too.
void PluginFirstObject(VEKOomAttempt& ioAttempt, bool iWarm) {
  if (iWarm) RawCycle();
  const std::size_t live = VEKSystemTestKit::LiveObjectCount();
  void* handle = dlopen(kBarePlugin, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(handle, nullptr) << dlerror();
  auto* make = reinterpret_cast<MakeObject*>(dlsym(handle, "VEKOomPlugin_MakeObject"));
  ASSERT_NE(make, nullptr);
  VEKBaseUnknown* first = nullptr;
  ASSERT_EQ(ioAttempt.Armed([&] { first = make(); }), VEKOomAnswer::kReturned);
  VEKBaseUnknown* later = make();
  ASSERT_NE(later, nullptr);
  dlclose(handle);
  if (first != nullptr) {
    ASSERT_TRUE(Mapped(kBarePlugin)) << "unmapped under the first object";
    EXPECT_EQ(AliasText(first), "from the plugin");
    first->Release();
    ioAttempt.Complete();
  }
  ASSERT_TRUE(Mapped(kBarePlugin)) << "unmapped under an object made with memory";
  EXPECT_EQ(AliasText(later), "from the plugin");
  later->Release();
  EXPECT_FALSE(Mapped(kBarePlugin));
  EXPECT_EQ(VEKSystemTestKit::LiveObjectCount(), live);
}

using Subscribe = HRESULT(VEKBaseUnknown*, VEKEventSubscriber*, int*, VEKSubscriptionToken*);

// A subscription whose callback is the raw-opened bare plugin's code, made
// short of memory before anything else made the plugin's record: the
// subscription a send reaches, or E_OUTOFMEMORY with nothing subscribed.
void PluginSubscribe(VEKOomAttempt& ioAttempt) {
  const std::size_t live = VEKSystemTestKit::LiveObjectCount();
  void* handle = dlopen(kBarePlugin, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(handle, nullptr) << dlerror();
  auto* subscribe = reinterpret_cast<Subscribe*>(dlsym(handle, "VEKOomPlugin_Subscribe"));
  ASSERT_NE(subscribe, nullptr);
  {
    const VEKBaseUnknown_var publisher(new VEKObject("VEKOomPublisher", nullptr), VEKAdoptRef);
    const VEKBaseUnknown_var subscriber(new VEKObject("VEKOomSubscriber", nullptr), VEKAdoptRef);
    ASSERT_TRUE(publisher && subscriber);
    VEKNotification::MetaObject();  // the library's first retrieval, not the subscription's
    int calls = 0;
    VEKSubscriptionToken token = 7;
    HRESULT rc = E_FAIL;
    ASSERT_EQ(ioAttempt.Armed([&] {
      rc = subscribe(publisher.Get(), static_cast<VEKObject*>(subscriber.Get()), &calls, &token);
    }),
              VEKOomAnswer::kReturned);
    VEKNotification notification;
    if (rc == S_OK) {
      EXPECT_EQ(VEKSendNotification(publisher.Get(), &notification), 1);
      EXPECT_EQ(calls, 1);
      VEKEndSubscription(token);
      ioAttempt.Complete();
    } else {
      EXPECT_EQ(rc, E_OUTOFMEMORY);
      EXPECT_EQ(token, 0u);
      EXPECT_EQ(VEKSendNotification(publisher.Get(), &notification), 0);
      EXPECT_EQ(calls, 0);
    }
  }
  dlclose(handle);
  EXPECT_FALSE(Mapped(kBarePlugin));
  EXPECT_EQ(VEKSystemTestKit::LiveObjectCount(), live);
}

const VEKOomRow kRows[] = {
    {"PluginLoadCold", true, [](VEKOomAttempt& a) { PluginLoad(a, false, false); }},
    {"PluginLoadWarm", true, [](VEKOomAttempt& a) { PluginLoad(a, true, false); }},
    {"PluginLoadWithCatalogText", true, [](VEKOomAttempt& a) { PluginLoad(a, false, true); }},
    {"PluginUnloadCold", true, [](VEKOomAttempt& a) { PluginUnload(a, false, false); }},
    {"PluginUnloadWarm", true, [](VEKOomAttempt& a) { PluginUnload(a, true, false); }},
    {"PluginUnloadWithCatalogText", true, [](VEKOomAttempt& a) { PluginUnload(a, true, true); }},
    {"PluginUnloadLastCold", true, [](VEKOomAttempt& a) { PluginUnloadLast(a, false); }},
    {"PluginUnloadLastWarm", true, [](VEKOomAttempt& a) { PluginUnloadLast(a, true); }},
    {"PluginFirstObjectCold", true, [](VEKOomAttempt& a) { PluginFirstObject(a, false); }},
    {"PluginFirstObjectWarm", true, [](VEKOomAttempt& a) { PluginFirstObject(a, true); }},
    {"PluginSubscribe", true, &PluginSubscribe},
};

class VEKPluginOutOfMemory : public testing::TestWithParam<VEKOomCase> {};

TEST_P(VEKPluginOutOfMemory, EveryFailurePoint) { VEKRunOutOfMemoryCase(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Rows, VEKPluginOutOfMemory,
                         testing::Combine(testing::ValuesIn(kRows),
                                          testing::Values(VEKOomMode::kBaseObject,
                                                          VEKOomMode::kGlobal)),
                         VEKOutOfMemoryCaseName);

}  // namespace
