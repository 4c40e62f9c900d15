// Guide: read, override and erase an environment setting.
#include <cstdlib>

#include <VEKMatInterfaces/VEKMatEnvVariableMgr.h>

#include "VEKGuideCheck.h"

int main() {
  setenv("VEK_GUIDE_SETTING", "from the environment", 1);
  //! [settings]
  // The value is read from the process environment once, when the name is
  // first used, and kept for the session.
  VEKUnicodeString value = VEKMatEnvVariableMgr::Get("VEK_GUIDE_SETTING");

  // An override holds for the rest of the session; the process environment
  // is never written.
  HRESULT set = VEKMatEnvVariableMgr::Set("VEK_GUIDE_SETTING", "overridden");
  VEKUnicodeString overridden = VEKMatEnvVariableMgr::Get("VEK_GUIDE_SETTING");

  // VEKMatEnvEraseVariable as the value forgets the name.
  HRESULT erased = VEKMatEnvVariableMgr::Set("VEK_GUIDE_SETTING", VEKMatEnvEraseVariable);
  bool defined = VEKMatEnvVariableMgr::IsDefined("VEK_GUIDE_SETTING");
  //! [settings]
  VEKGuideCheck(value == "from the environment", "the first Get reads the environment");
  VEKGuideCheck(set == S_OK && overridden == "overridden", "Set overrides for the session");
  VEKGuideCheck(std::getenv("VEK_GUIDE_SETTING") != nullptr &&
                    VEKUnicodeString(std::getenv("VEK_GUIDE_SETTING")) == "from the environment",
                "the process environment is left as it was");
  // Erased, the name is registered again by IsDefined, which reads the
  // environment anew: the variable is still set there.
  VEKGuideCheck(erased == S_OK && defined, "after erasing, the environment's value comes back");
  return 0;
}
