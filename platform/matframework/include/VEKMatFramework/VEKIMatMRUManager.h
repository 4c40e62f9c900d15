/// @file
/// @class VEKIMatMRUManager
/// VEKIMatMRUManager: the list of the most recently used materials. Made by name
/// as the component "VEKMatMRUManager". Implementations decide their own
/// threading.
#ifndef VEKMATFRAMEWORK_VEKIMATMRUMANAGER_H
#define VEKMATFRAMEWORK_VEKIMATMRUMANAGER_H

#include <VEKMatFramework/VEKMatFrameworkExport.h>
#include <VEKSystem/VEKBaseUnknown.h>
#include <VEKSystem/VEKBaseUnknown_var.h>
#include <VEKSystem/VEKListPtr.h>
#include <VEKSystem/VEKMetaClass.h>

/// The interface identifier of VEKIMatMRUManager, for QueryInterface.
extern VEKMATFRAMEWORK_EXPORT const IID IID_VEKIMatMRUManager;

class VEKMATFRAMEWORK_EXPORT VEKIMatMRUManager : public VEKBaseUnknown {
  VEK_DECLARE_CLASS_OPERATIONS(VEKIMatMRUManager)
 public:
  /// Puts iMaterial first in the list.
  virtual HRESULT AddRecentMaterial(VEKBaseUnknown* iMaterial) = 0;
  /// Appends the recent materials to oMaterials, most recent first, each with
  /// one reference that the caller releases.
  virtual HRESULT GetRecentMaterials(VEKListPtrVEKBaseUnknown& oMaterials) = 0;
};

/// A handle on a VEKIMatMRUManager (see VEKTypedVar).
using VEKIMatMRUManager_var = VEKTypedVar<VEKIMatMRUManager>;

#endif  // VEKMATFRAMEWORK_VEKIMATMRUMANAGER_H
