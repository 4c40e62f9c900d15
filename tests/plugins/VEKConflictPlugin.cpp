// A plugin built twice with the same class name but a different instance
// size (VEK_CONFLICT_PADDING): the second one loaded declares the class
// differently, which the platform refuses while the loader initialises it.
#include <VEKSystem/VEKFillDictionary.h>
#include <VEKSystem/VEKIAlias.h>
#include <VEKSystem/VEKMetaClass.h>
#include <VEKSystem/VEKUnicodeString.h>

class VEKConflictPluginAlias : public VEKIAlias {
  VEK_DECLARE_CLASS_OPERATIONS(VEKConflictPluginAlias)
 public:
  VEKUnicodeString GetAliasText() const override {
    return VEKUnicodeString(_padding[0] == 0 ? "conflict" : "");
  }

 private:
  char _padding[VEK_CONFLICT_PADDING] = {};
};

VEK_IMPLEMENT_CLASS(VEKConflictPluginAlias, VEKIAlias, VEKClassKindDataExtension,
                    "VEKConflictPlugin_Type", "VEKConflictPlugin")

namespace {

VEKBaseUnknown* MakeAlias() { return new VEKConflictPluginAlias; }

IUnknown* CreateAlias(VEKBaseUnknown* iOwner, VEKBaseUnknown* iOuter) {
  return ToCreateBOA(iOwner, iOuter, VEKConflictPluginAlias::MetaObject(), IID_VEKIAlias,
                     &MakeAlias);
}

const VEKFillDictionary gAliasEntry(VEKConflictPluginAlias::MetaObject(), VEKIAlias::MetaObject(),
                                    &CreateAlias, nullptr, 1);

}  // namespace
