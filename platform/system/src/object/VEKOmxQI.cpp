#include <VEKSystem/VEKOmxQI.h>

VEKBaseUnknown* VEKOmxQI(const VEKBaseUnknown* iObject, const IID& iIID, int) {
  if (iObject == nullptr) return nullptr;
  void* found = nullptr;
  // Querying does not change the object as its callers see it.
  if (FAILED(const_cast<VEKBaseUnknown*>(iObject)->QueryInterface(iIID, &found))) return nullptr;
  return static_cast<VEKBaseUnknown*>(found);
}
