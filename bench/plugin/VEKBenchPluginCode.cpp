// The code that the plugin benchmark (VEKPluginCodeBench) runs from several
// modules: an alias component and an alias implementation for a late type,
// registered at load under names that carry VEK_BENCH_CODE_PREFIX. Built into
// the benchmark program itself, into a library the program links (loaded
// before main) and into plugins it loads, so that each copy is the same code.
#include <VEKSystem/VEKFillDictionary.h>
#include <VEKSystem/VEKIAlias.h>
#include <VEKSystem/VEKMetaClass.h>
#include <VEKSystem/VEKSystemRegistration.h>
#include <VEKSystem/VEKUnicodeString.h>

#define VEK_BENCH_CONCAT2_(a, b) a##b
#define VEK_BENCH_CONCAT_(a, b) VEK_BENCH_CONCAT2_(a, b)
#define VEK_BENCH_ALIAS VEK_BENCH_CONCAT_(VEK_BENCH_CODE_CLASS, Alias)
#define VEK_BENCH_EXTENSION VEK_BENCH_CONCAT_(VEK_BENCH_CODE_CLASS, Extension)
// Expands the class names before the class macros paste and quote them.
#define VEK_BENCH_IMPLEMENT_CLASS(...) VEK_IMPLEMENT_CLASS(__VA_ARGS__)

class VEK_BENCH_ALIAS : public VEKIAlias {
  VEK_DECLARE_CLASS_OPERATIONS(VEK_BENCH_ALIAS)
 public:
  VEKUnicodeString GetAliasText() const override { return VEKUnicodeString(); }
};

VEK_BENCH_IMPLEMENT_CLASS(VEK_BENCH_ALIAS, VEKIAlias, VEKClassKindImplementation, VEK_NULL_LATE_TYPE,
                    "VEKPluginCodeBench")

class VEK_BENCH_EXTENSION : public VEKIAlias {
  VEK_DECLARE_CLASS_OPERATIONS(VEK_BENCH_EXTENSION)
 public:
  VEKUnicodeString GetAliasText() const override { return VEKUnicodeString(); }
};

VEK_BENCH_IMPLEMENT_CLASS(VEK_BENCH_EXTENSION, VEKIAlias, VEKClassKindDataExtension,
                    VEK_BENCH_CODE_PREFIX "_LateType", "VEKPluginCodeBench")

namespace {

VEKBaseUnknown* MakeAlias() { return new VEK_BENCH_ALIAS; }
VEKBaseUnknown* MakeExtension() { return new VEK_BENCH_EXTENSION; }

IUnknown* CreateExtension(VEKBaseUnknown* iOwner, VEKBaseUnknown* iOuter) {
  return ToCreateBOA(iOwner, iOuter, VEK_BENCH_EXTENSION::MetaObject(), IID_VEKIAlias,
                     &MakeExtension);
}

const VEKFillDictionary gExtension(VEK_BENCH_EXTENSION::MetaObject(), VEKIAlias::MetaObject(),
                                   &CreateExtension, nullptr, 1);
const VEKSystemRegistration::ScopedComponentFactory gComponent(VEK_BENCH_CODE_PREFIX "_Component",
                                                               &MakeAlias);

}  // namespace
