// VEKBaseUnknown::Release where the build has no tail of its own for it: the
// platform keeps its reference on itself once a close that a Release ran
// ended its last use, and stays mapped rather than return into unmapped code.
// A host that unloads the platform calls VEKCloseUnusedPlugins first, while
// it still holds the platform, so that no close is left to a Release.
#include <VEKSystem/VEKBaseUnknown.h>

ULONG VEKBaseUnknown::Release() {
  void* self = nullptr;
  return ReleaseObject(this, &self, __builtin_return_address(0));
}
