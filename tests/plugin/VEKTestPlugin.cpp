// A plugin that the suite loads and unloads while it is in use: an alias
// implementation for the late type "VEKTestPlugin_Type", entered in the
// interface dictionary, and a component factory "VEKTestPlugin_Component".
// Both make objects whose code (destructor included) lives in this module.
// Its exported functions hand out objects that no registered call made, leak
// a registration or a catalog text, and make its own component as it
// unloads, the ways a plugin's code outlives what the host did with the
// plugin.
#include <atomic>
#include <thread>

#include <VEKSystem/VEKFillDictionary.h>
#include <VEKSystem/VEKIAlias.h>
#include <VEKSystem/VEKInstantiateComponent.h>
#include <VEKSystem/VEKMetaClass.h>
#include <VEKSystem/VEKPlugin.h>
#include <VEKSystem/VEKSystemRegistration.h>
#include <VEKSystem/VEKUnicodeString.h>

class VEKTestPluginAlias : public VEKIAlias {
  VEK_DECLARE_CLASS_OPERATIONS(VEKTestPluginAlias)
 public:
  VEKTestPluginAlias() : _text("from the plugin") {}
  ~VEKTestPluginAlias() override { _text = VEKUnicodeString(); }
  VEKUnicodeString GetAliasText() const override { return _text; }

 private:
  VEKUnicodeString _text;
};

VEK_IMPLEMENT_CLASS(VEKTestPluginAlias, VEKIAlias, VEKClassKindDataExtension, "VEKTestPlugin_Type",
                    "VEKTestPlugin")

// An object the plugin's own code makes with a plain new.
class VEKTestPluginChild : public VEKIAlias {
  VEK_DECLARE_CLASS_OPERATIONS(VEKTestPluginChild)
 public:
  VEKTestPluginChild() : _text("a child of the plugin") {}
  ~VEKTestPluginChild() override { _text = VEKUnicodeString(); }
  VEKUnicodeString GetAliasText() const override { return _text; }

 private:
  VEKUnicodeString _text;
};

VEK_IMPLEMENT_CLASS(VEKTestPluginChild, VEKIAlias, VEKClassKindImplementation, nullptr,
                    "VEKTestPlugin")

namespace {

// Plugin code that runs after an object released itself.
__attribute__((noinline)) const char* TextAfterClose() {
  static const char* const kText = "closed";
  return kText;
}

}  // namespace

// An object whose method releases its own last reference and goes on in
// the plugin's code: a "Close()".
class VEKTestPluginSelfClosing : public VEKIAlias {
  VEK_DECLARE_CLASS_OPERATIONS(VEKTestPluginSelfClosing)
 public:
  VEKUnicodeString GetAliasText() const override {
    const_cast<VEKTestPluginSelfClosing*>(this)->Release();
    return VEKUnicodeString(TextAfterClose());
  }
};

VEK_IMPLEMENT_CLASS(VEKTestPluginSelfClosing, VEKIAlias, VEKClassKindImplementation, nullptr,
                    "VEKTestPlugin")

namespace {

// Called, when set, as a base that is no platform object is destroyed, after
// the platform's base of the object: the thread is still in the plugin.
void (*gInTail)() = nullptr;

struct VEKTestPluginTail {
  ~VEKTestPluginTail() {
    if (gInTail != nullptr) gInTail();
  }
};

// Without the class macros: kept only by the factory that made it.
class VEKTestPluginTailed : public VEKTestPluginTail, public VEKIAlias {
 public:
  VEKUnicodeString GetAliasText() const override { return VEKUnicodeString("tailed"); }
};

VEKPlugin* gUnloadedFromFactory = nullptr;

VEKBaseUnknown* MakeAlias() { return new VEKTestPluginAlias; }

IUnknown* CreateAlias(VEKBaseUnknown* iOwner, VEKBaseUnknown* iOuter) {
  return ToCreateBOA(iOwner, iOuter, VEKTestPluginAlias::MetaObject(), IID_VEKIAlias, &MakeAlias);
}

const VEKFillDictionary gAliasEntry(VEKTestPluginAlias::MetaObject(), VEKIAlias::MetaObject(),
                                    &CreateAlias, nullptr, 1);
const VEKSystemRegistration::ScopedComponentFactory gComponent("VEKTestPlugin_Component",
                                                               &MakeAlias);
const VEKSystemRegistration::ScopedComponentFactory gSelfClosing("VEKTestPlugin_SelfClosing", [] {
  return static_cast<VEKBaseUnknown*>(new VEKTestPluginSelfClosing);
});
const VEKSystemRegistration::ScopedComponentFactory gTailed("VEKTestPlugin_Tailed", [] {
  return static_cast<VEKBaseUnknown*>(new VEKTestPluginTailed);
});
// A plain base object, of no class of this module: only the registered call
// that made it pins the module.
const VEKSystemRegistration::ScopedComponentFactory gPlain("VEKTestPlugin_Plain",
                                                           [] { return new VEKBaseUnknown; });
// Unloads the plugin from inside its own factory (VEKTestPlugin_UnloadFromFactory).
const VEKSystemRegistration::ScopedComponentFactory gUnloader("VEKTestPlugin_Unloader", [] {
  VEKUnloadPlugin(gUnloadedFromFactory);
  return static_cast<VEKBaseUnknown*>(new VEKTestPluginAlias);
});

// Where the host wants the component made as the plugin unloads; built after
// the registrations, so destroyed before them.
IUnknown** gLeftoverSlot = nullptr;
struct MakeOwnComponentAtExit {
  ~MakeOwnComponentAtExit() {
    if (gLeftoverSlot == nullptr) return;
    void* made = nullptr;
    if (SUCCEEDED(VEKInstantiateComponent("VEKTestPlugin_Component", IID_VEKIAlias, &made)))
      *gLeftoverSlot = static_cast<IUnknown*>(made);
  }
};
const MakeOwnComponentAtExit gAtExit;

}  // namespace

// A child object with one reference for the caller.
extern "C" __attribute__((visibility("default"))) VEKBaseUnknown* VEKTestPlugin_MakeChild() {
  return new VEKTestPluginChild;
}

// The same child as its root interface, for a host that knows no more of the
// object model than IUnknown.h and calls this through that type.
extern "C" __attribute__((visibility("default"))) IUnknown* VEKTestPlugin_MakeUnknownChild() {
  return VEKTestPlugin_MakeChild();
}

// Registers a factory of children under iName and never removes it.
extern "C" __attribute__((visibility("default"))) void VEKTestPlugin_LeakRegistration(
    const char* iName) {
  VEKSystemRegistration::RegisterComponentFactory(iName, [] { return VEKTestPlugin_MakeChild(); });
}

// Registers iText as the text of iKey in iCatalog and never removes it.
extern "C" __attribute__((visibility("default"))) void VEKTestPlugin_LeakCatalogText(
    const char* iCatalog, const char* iKey, const char* iText) {
  VEKSystemRegistration::RegisterCatalogText(iCatalog, iKey, iText);
}

// As the plugin unloads, its own component is made into *iSlot, if it can be.
extern "C" __attribute__((visibility("default"))) void VEKTestPlugin_MakeComponentAtExitInto(
    IUnknown** iSlot) {
  gLeftoverSlot = iSlot;
}

// iHook runs inside the destruction of a "VEKTestPlugin_Tailed" object, after
// its platform base is gone.
extern "C" __attribute__((visibility("default"))) void VEKTestPlugin_CallInTail(void (*iHook)()) {
  gInTail = iHook;
}

// The factory "VEKTestPlugin_Unloader" unloads iPlugin.
extern "C" __attribute__((visibility("default"))) void VEKTestPlugin_UnloadFromFactory(
    VEKPlugin* iPlugin) {
  gUnloadedFromFactory = iPlugin;
}

// A thread of the plugin's own holds iObject until *ioStage is 1, then
// releases it, runs more of the plugin's code, sets *ioStage to 2 and returns
// through its thread function.
extern "C" __attribute__((visibility("default"))) void VEKTestPlugin_ReleaseOnThread(
    IUnknown* iObject, std::atomic<int>* ioStage) {
  std::thread([iObject, ioStage] {
    while (ioStage->load() != 1) std::this_thread::yield();
    iObject->Release();
    const char* volatile text = TextAfterClose();
    (void)text;
    ioStage->store(2);
  }).detach();
}
