/*
 * Gives an object its interned late type and its name, and answers interface queries through the
 * implementation chain that belongs to that late type. QueryInterface and GetLateType both read
 * the text from the interned entry.
 */
#include <VEKSystem/VEKObject.h>

#include "object/VEKLateTypeName.h"
#include "trace/VEKSystemTrace.h"

VEK_IMPLEMENT_CLASS(VEKObject, VEKImplementationAdapter, VEKClassKindImplementation,
                    VEK_NULL_LATE_TYPE, "VEKSystem")

VEKObject::VEKObject(const char* iLateType, const char* iName)
    : _lateType(&VEKInternLateType(iLateType)),
      _name(iName != nullptr ? std::string(iName) : std::string()) {}

VEKObject::~VEKObject() = default;

HRESULT VEKObject::QueryInterface(const IID& iIID, void** oPPV) {
  const HRESULT result = QueryOwnChainFirst(_lateType->Text(), _lateType, iIID, oPPV);
  // Only a missing interface is traced; other failures just go back.
  if (result == E_NOINTERFACE) VEKSystemTrace::LateTypeWithout(_lateType->Text(), iIID);
  return result;
}

const char* VEKObject::GetLateType() const noexcept { return _lateType->Text(); }
