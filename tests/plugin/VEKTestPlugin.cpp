// A plugin that the suite loads and unloads while it is in use: an alias
// implementation for the late type "VEKTestPlugin_Type", entered in the
// interface dictionary, and a component factory "VEKTestPlugin_Component".
// Both make objects whose code (destructor included) lives in this module.
#include <VEKSystem/VEKFillDictionary.h>
#include <VEKSystem/VEKIAlias.h>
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

namespace {

VEKBaseUnknown* MakeAlias() { return new VEKTestPluginAlias; }

IUnknown* CreateAlias(VEKBaseUnknown* iOwner, VEKBaseUnknown* iOuter) {
  return ToCreateBOA(iOwner, iOuter, VEKTestPluginAlias::MetaObject(), IID_VEKIAlias, &MakeAlias);
}

const VEKFillDictionary gAliasEntry(VEKTestPluginAlias::MetaObject(), VEKIAlias::MetaObject(),
                                    &CreateAlias, nullptr, 1);
const VEKSystemRegistration::ScopedComponentFactory gComponent("VEKTestPlugin_Component",
                                                               &MakeAlias);

}  // namespace
