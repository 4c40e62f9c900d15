/*
 * Stores a late type and a name, null becoming empty, and passes the late type along with each
 * interface query.
 */
#include <VEKSystem/VEKObject.h>

VEK_IMPLEMENT_CLASS(VEKObject, VEKImplementationAdapter, VEKClassKindImplementation,
                    VEK_NULL_LATE_TYPE, "VEKSystem")

VEKObject::VEKObject(const char* iLateType, const char* iName)
    : _lateType(iLateType != nullptr ? iLateType : ""), _name(iName != nullptr ? iName : "") {}

VEKObject::~VEKObject() = default;

HRESULT VEKObject::QueryInterface(const IID& iIID, void** oPPV) {
  return QueryInterfaceForLateType(_lateType.c_str(), iIID, oPPV);
}
