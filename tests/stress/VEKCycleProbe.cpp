#include "VEKCycleProbe.h"

#include <cstring>

#include <VEKMatInterfaces/VEKMDI.h>
#include <VEKMatInterfaces/VEKMatBagNLSInfo.h>
#include <VEKMatInterfaces/VEKMatEnvVariableMgr.h>
#include <VEKMatInterfaces/VEKMaterialProtectedTools.h>
#include <VEKSystem/VEKUnicodeString.h>

#define VEK_PROBE_EXPORT __attribute__((visibility("default")))

extern "C" {

VEK_PROBE_EXPORT int VEKCycleProbe_Rows() { return VEKMDI::GetSingle().Size(); }

VEK_PROBE_EXPORT int VEKCycleProbe_Type2Index(const char* iType) {
  return VEKMDI::GetSingle().Type2Index(VEKUnicodeString(iType));
}

VEK_PROBE_EXPORT HRESULT VEKCycleProbe_Set(const char* iName, const char* iValue) {
  return VEKMatEnvVariableMgr::Set(VEKUnicodeString(iName), VEKUnicodeString(iValue));
}

VEK_PROBE_EXPORT bool VEKCycleProbe_IsDefined(const char* iName) {
  return VEKMatEnvVariableMgr::IsDefined(VEKUnicodeString(iName));
}

VEK_PROBE_EXPORT bool VEKCycleProbe_HasBagInfo() {
  return std::strcmp(VEKMatBagNLSInfo::GetInfo().IsA(), "VEKMatBagNLSInfo") == 0;
}

VEK_PROBE_EXPORT unsigned char VEKCycleProbe_IsInMatTransaction() {
  return VEKMaterialProtectedTools::IsInMatTransaction();
}

}  // extern "C"
