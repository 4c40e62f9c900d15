/// @file
/// @class VEKIMatCnxUndoRedoServices
/// VEKIMatCnxUndoRedoServices: undo and redo of changes to material connections.
/// Made by name as the component "VEKMatCnxUndoRedoServices". Implementations
/// decide their own threading.
#ifndef VEKMATFRAMEWORK_VEKIMATCNXUNDOREDOSERVICES_H
#define VEKMATFRAMEWORK_VEKIMATCNXUNDOREDOSERVICES_H

#include <VEKMatFramework/VEKMatFrameworkExport.h>
#include <VEKSystem/VEKBaseUnknown.h>
#include <VEKSystem/VEKBaseUnknown_var.h>
#include <VEKSystem/VEKMetaClass.h>

/// The interface identifier of VEKIMatCnxUndoRedoServices, for QueryInterface.
extern VEKMATFRAMEWORK_EXPORT const IID IID_VEKIMatCnxUndoRedoServices;

class VEKMATFRAMEWORK_EXPORT VEKIMatCnxUndoRedoServices : public VEKBaseUnknown {
  VEK_DECLARE_CLASS_OPERATIONS(VEKIMatCnxUndoRedoServices)
 public:
  /// Records the current state of iConnection so that its next change can be
  /// undone.
  virtual HRESULT RecordConnection(VEKBaseUnknown* iConnection) = 0;
};

/// A handle on a VEKIMatCnxUndoRedoServices (see VEKTypedVar).
using VEKIMatCnxUndoRedoServices_var = VEKTypedVar<VEKIMatCnxUndoRedoServices>;

#endif  // VEKMATFRAMEWORK_VEKIMATCNXUNDOREDOSERVICES_H
