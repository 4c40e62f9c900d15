// The framework's known environment variables in the order
// VEKMatEnvVariableMgr::Initialize registers them, written out here on their
// own so that the suites compare the library against an independent list, and
// the manager's list of registered names in a form the suites can compare.
#ifndef TESTS_VEKMATENVVARIABLEMGRTESTNAMES_H
#define TESTS_VEKMATENVVARIABLEMGRTESTNAMES_H

#include <string>
#include <vector>

#include <VEKMatInterfaces/VEKMatEnvVariableMgr.h>

namespace vek_env_test {

constexpr const char* kKnownVariables[] = {
    "MAT_NO_SMART_LOADING",
    "MAT_NO_SWITCH_VIEWMODE",
    "MAT_SORT_REF_IN_WBCH",
    "MATCORE_APPLY_NOT_ONLY_ROOT_PART",
    "MAT_AUTOMATION",
    "MAT_PALETTE_NO_DOCK",
    "MAT_VISU_MODE",
    "MAT_DEFAULT_THUMBNAIL",
    "VARIABLE_FOR_MAT_TEAM_ONLY",
    "MAT_PALETTE_CONTEXTUAL_EDIT",
    "MAT_APPLY_CMD_WITHOUT_SUPPORT_ICON",
    "MAT_FBDI_EDIT_HASH",
    "NO_MAT_ZYLO_BROWSER",
    "MAT_NO_SORT_XMLDUMP",
    "VEK_MAT_BALLOON_TST",
    "MAT_FBDI_ABORTONERR",
    "SKIP_BL_MATERIAL_APPLICATION",
    "MAT_UseOccWrapper_GetUnfolded",
    "MAT_NO_TIME_TRACE",
    "MAT_ALLOW_MULTIDOMAIN",
    "MAT_CARTONDESIGN_IS_MULTIDOMAIN",
    "MAT_NO_LIBIMPORT",
    "MAT_APPLY_FeatOcc",
    "MAT_DEACTIVATE_QUORIN",
    "MAT_DISABLE_PREVIS",
    "MAT_NEW_EDITOR",
    "MAT_OLD_UNDO",
    "MAT_ENABLE_NO_MATERIAL_REFRESH_OPTIMIZATION",
};

constexpr int kKnownVariableCount = sizeof kKnownVariables / sizeof kKnownVariables[0];
static_assert(kKnownVariableCount == 28, "the framework knows 28 variables");

// The names the manager has registered, in registration order.
inline std::vector<std::string> ListedNames() {
  const VEKListValVEKUnicodeString list = VEKMatEnvVariableMgr::GetListOfEnvVar();
  std::vector<std::string> names;
  for (int i = 1; i <= list.Size(); ++i) names.push_back(list[i].Text());
  return names;
}

}  // namespace vek_env_test

#endif  // TESTS_VEKMATENVVARIABLEMGRTESTNAMES_H
