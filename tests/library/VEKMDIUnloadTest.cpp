// The library loaded with dlopen into a process where the platform is
// already loaded (this program links VEKSystem and VEKMatFramework only):
// after the registry was built, dlclose really takes the library out of the
// process and every reference the registry took is given back.
#include <dlfcn.h>

#include <vector>

#include <gtest/gtest.h>

#include <VEKMatFramework/VEKMatFrameworkRegistration.h>
#include <VEKMatInterfaces/VEKMDI.h>
#include <VEKSystem/VEKBaseUnknown_var.h>

#include "support/VEKMatFrameworkFakes.h"
#include "support/VEKSystemFakes.h"

#ifndef VEK_MATINTFSERVICES_PATH
#error "VEK_MATINTFSERVICES_PATH must give the path of the built library"
#endif

namespace {

const char* const kBuiltInDisciplines[] = {
    "dsc_matref_rep_Rendering", "dsc_matref_rep_Drafting",   "dsc_matref_rep_Analysis",
    "dsc_matref_rep_Composite", "dsc_matref_rep_XirOptions",
};

bool IsLoaded(const char* iPath) {
  void* handle = dlopen(iPath, RTLD_NOW | RTLD_NOLOAD);
  if (handle == nullptr) return false;
  dlclose(handle);
  return true;
}

// The mangled names of the two static operations, whose types are exactly
// those declared in VEKMDI.h.
using GetSingleFunction = VEKMDI& (*)();
using ElemCompareFunction = int (*)(const VEKBaseUnknown*, const VEKUnicodeString&,
                                    const VEKBaseUnknown*, const VEKUnicodeString&, unsigned char);

TEST(VEKMDIUnload, TheLibraryLeavesAndReleasesWhatTheRegistryHeld) {
  ASSERT_FALSE(IsLoaded(VEK_MATINTFSERVICES_PATH)) << "the test must not link the library";

  std::vector<VEKIType_var> types;
  std::vector<std::unique_ptr<VEKMatFrameworkRegistration::ScopedKnowledgeType>> registrations;
  std::vector<ULONG> countsBefore;
  for (const char* disc : kBuiltInDisciplines) {
    types.push_back(VEKMakeKnowledgeType(disc));
    registrations.push_back(std::make_unique<VEKMatFrameworkRegistration::ScopedKnowledgeType>(
        disc, types.back().Get()));
    countsBefore.push_back(VEKRefCountOf(types.back().Get()));
  }
  const VEKBaseUnknown_var element(new VEKBaseUnknown, VEKAdoptRef);

  void* library = dlopen(VEK_MATINTFSERVICES_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  const auto getSingle =
      reinterpret_cast<GetSingleFunction>(dlsym(library, "_ZN6VEKMDI9GetSingleEv"));
  const auto elemCompare = reinterpret_cast<ElemCompareFunction>(
      dlsym(library, "_ZN6VEKMDI11ElemCompareEPK14VEKBaseUnknownRK16VEKUnicodeStringS2_S5_h"));
  ASSERT_NE(getSingle, nullptr) << dlerror();
  ASSERT_NE(elemCompare, nullptr) << dlerror();

  getSingle();
  // Drafting follows Rendering: the built-in rows are there.
  EXPECT_EQ(elemCompare(element.Get(), "Drafting", element.Get(), "Rendering", 1), 1);
  for (std::size_t i = 0; i < types.size(); ++i) {
    SCOPED_TRACE(kBuiltInDisciplines[i]);
    EXPECT_EQ(VEKRefCountOf(types[i].Get()), countsBefore[i] + 1) << "one reference per row";
  }

  ASSERT_EQ(dlclose(library), 0) << dlerror();
  EXPECT_FALSE(IsLoaded(VEK_MATINTFSERVICES_PATH)) << "something pins the library";
  for (std::size_t i = 0; i < types.size(); ++i) {
    SCOPED_TRACE(kBuiltInDisciplines[i]);
    EXPECT_EQ(VEKRefCountOf(types[i].Get()), countsBefore[i]);
  }
}

}  // namespace
