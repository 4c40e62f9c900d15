/// @file
/// @class IUnknown
/// The root interface of the object model: identifier-based interface query and
/// reference counting. Implementations must be safe to AddRef and Release from
/// several threads at once.
#ifndef VEKSYSTEM_IUNKNOWN_H
#define VEKSYSTEM_IUNKNOWN_H

#include <VEKSystem/VEKGuid.h>
#include <VEKSystem/VEKResult.h>
#include <VEKSystem/VEKSystemExport.h>

class VEKSYSTEM_EXPORT IUnknown {
 public:
  /// Stores the interface for iIID, with one reference for the caller, in
  /// *oPPV and returns S_OK; on failure stores null and returns a negative code.
  virtual HRESULT QueryInterface(const IID& iIID, void** oPPV) = 0;
  /// Both return the reference count after the change (for diagnostics only).
  ///@{
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;
  ///@}

 protected:
  IUnknown() = default;
  /// Copying and destruction go through the implementing classes only.
  ///@{
  IUnknown(const IUnknown&) = default;
  IUnknown& operator=(const IUnknown&) = default;
  ~IUnknown() = default;
  ///@}
};

/// The interface identifier of IUnknown, for QueryInterface.
extern VEKSYSTEM_EXPORT const IID IID_IUnknown;

#endif  // VEKSYSTEM_IUNKNOWN_H
