// A plugin that the suite loads and unloads while it is in use: an alias
// implementation for the late type "VEKTestPlugin_Type", entered in the
// interface dictionary, and a component factory "VEKTestPlugin_Component".
// Both make objects whose code (destructor included) lives in this module.
// Its exported functions hand out objects that no registered call made, leak
// a registration or a catalog text, and make its own component as it
// unloads, the ways a plugin's code outlives what the host did with the
// plugin.
#include <VEKSystem/VEKFillDictionary.h>
#include <VEKSystem/VEKIAlias.h>
#include <VEKSystem/VEKInstantiateComponent.h>
#include <VEKSystem/VEKMetaClass.h>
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

VEKBaseUnknown* MakeAlias() { return new VEKTestPluginAlias; }

IUnknown* CreateAlias(VEKBaseUnknown* iOwner, VEKBaseUnknown* iOuter) {
  return ToCreateBOA(iOwner, iOuter, VEKTestPluginAlias::MetaObject(), IID_VEKIAlias, &MakeAlias);
}

const VEKFillDictionary gAliasEntry(VEKTestPluginAlias::MetaObject(), VEKIAlias::MetaObject(),
                                    &CreateAlias, nullptr, 1);
const VEKSystemRegistration::ScopedComponentFactory gComponent("VEKTestPlugin_Component",
                                                               &MakeAlias);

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
