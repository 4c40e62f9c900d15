// The load/unload cycle program's way into the library: a small module that
// links the library as any user does and offers each use the program makes as
// a C function, so that the program, which links nothing of the project,
// calls every function through the type it has.
#ifndef VEK_TESTS_STRESS_VEKCYCLEPROBE_H
#define VEK_TESTS_STRESS_VEKCYCLEPROBE_H

#include <VEKSystem/VEKResult.h>

extern "C" {
// Rows of the registry, which the first call builds.
int VEKCycleProbe_Rows();
// VEKMDI::Type2Index of iType.
int VEKCycleProbe_Type2Index(const char* iType);
// VEKMatEnvVariableMgr::Set and IsDefined.
HRESULT VEKCycleProbe_Set(const char* iName, const char* iValue);
bool VEKCycleProbe_IsDefined(const char* iName);
// True when VEKMatBagNLSInfo::GetInfo gives an instance of that class.
bool VEKCycleProbe_HasBagInfo();
// VEKMaterialProtectedTools::IsInMatTransaction.
unsigned char VEKCycleProbe_IsInMatTransaction();
}

#endif  // VEK_TESTS_STRESS_VEKCYCLEPROBE_H
