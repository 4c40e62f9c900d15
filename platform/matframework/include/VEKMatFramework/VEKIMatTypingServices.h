/// @file
/// VEKIMatTypingServices: the knowledge types of the material domains and of
/// the kinds of material, and the tests of what kind of material an object is.
/// The stand-in framework knows no types of its own: it answers what the test
/// kit (VEKMatFrameworkTestKit::SetTypingAnswer) installed for each function,
/// and without the test kit every getter answers E_NOTIMPL, every check S_FALSE.
///
/// Threading: every function may be called from several threads at once.
#ifndef VEKMATFRAMEWORK_VEKIMATTYPINGSERVICES_H
#define VEKMATFRAMEWORK_VEKIMATTYPINGSERVICES_H

#include <VEKMatFramework/VEKILqeObject.h>
#include <VEKMatFramework/VEKIType.h>
#include <VEKMatFramework/VEKMatFrameworkExport.h>

namespace VEKIMatTypingServices {

/// Type getters. Each fills oType with the knowledge type it names (one
/// reference held by the handle) and answers a result code. A handle that is
/// not filled keeps what it held; without an installed answer the getter
/// answers E_NOTIMPL and leaves the handle.
///@{
VEKMATFRAMEWORK_EXPORT HRESULT GetDomainCompositesType(VEKIType_var& oType);
VEKMATFRAMEWORK_EXPORT HRESULT GetDomainDraftingType(VEKIType_var& oType);
VEKMATFRAMEWORK_EXPORT HRESULT GetDomainLinearElasticType(VEKIType_var& oType);
VEKMATFRAMEWORK_EXPORT HRESULT GetDomainRenderingType(VEKIType_var& oType);
VEKMATFRAMEWORK_EXPORT HRESULT GetDomainSimulationType(VEKIType_var& oType);
VEKMATFRAMEWORK_EXPORT HRESULT GetMatRefCoreType(VEKIType_var& oType);
VEKMATFRAMEWORK_EXPORT HRESULT GetMatRefCoveringType(VEKIType_var& oType);
VEKMATFRAMEWORK_EXPORT HRESULT GetMatVectorCorePortType(VEKIType_var& oType);
VEKMATFRAMEWORK_EXPORT HRESULT GetMatVectorCoreType(VEKIType_var& oType);
VEKMATFRAMEWORK_EXPORT HRESULT GetMatVectorCoveringPortType(VEKIType_var& oType);
VEKMATFRAMEWORK_EXPORT HRESULT GetMatVectorCoveringType(VEKIType_var& oType);
///@}

/// Checks. Exactly S_OK when iObject (which may be a null handle) is of the
/// kind named; S_FALSE or a failure code otherwise. Without an installed
/// answer each check answers S_FALSE.
///@{
VEKMATFRAMEWORK_EXPORT HRESULT CheckIsMatGeneric(const VEKILqeObject_var& iObject);
VEKMATFRAMEWORK_EXPORT HRESULT CheckIsMatVector(const VEKILqeObject_var& iObject);
VEKMATFRAMEWORK_EXPORT HRESULT CheckIsDecalRef(const VEKILqeObject_var& iObject);
///@}

}  // namespace VEKIMatTypingServices

#endif  // VEKMATFRAMEWORK_VEKIMATTYPINGSERVICES_H
