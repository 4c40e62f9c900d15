/// @file
/// Components made by name from the factories registered in the platform
/// (see VEKSystemRegistration.h for registering them).
///
/// A component made by a plugin's factory keeps the plugin's library mapped
/// until its last Release (see VEKSystemRegistration.h).
///
/// Threading: may be called from several threads at once; the factory runs
/// outside the platform's lock.
#ifndef VEKSYSTEM_VEKINSTANTIATECOMPONENT_H
#define VEKSYSTEM_VEKINSTANTIATECOMPONENT_H

#include <VEKSystem/VEKGuid.h>
#include <VEKSystem/VEKResult.h>
#include <VEKSystem/VEKSystemExport.h>

/// Makes the component registered under iName and stores its interface iIID,
/// with one reference for the caller, in *oPPV: S_OK. On failure *oPPV is left
/// untouched: E_INVALIDARG for a null name or out-pointer, E_FAIL when no
/// factory is registered or it made nothing, E_OUTOFMEMORY when std::bad_alloc
/// was thrown on the way (nothing is made then), otherwise the query's failure.
VEKSYSTEM_EXPORT HRESULT VEKInstantiateComponent(const char* iName, const IID& iIID, void** oPPV);

#endif  // VEKSYSTEM_VEKINSTANTIATECOMPONENT_H
