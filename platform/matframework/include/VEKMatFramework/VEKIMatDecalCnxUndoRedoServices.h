/// @file
/// @class VEKIMatDecalCnxUndoRedoServices
/// VEKIMatDecalCnxUndoRedoServices: undo and redo of changes to sticker (decal)
/// connections. Made by name as the component "VEKMatDecalCnxUndoRedoServices".
/// Implementations decide their own threading.
#ifndef VEKMATFRAMEWORK_VEKIMATDECALCNXUNDOREDOSERVICES_H
#define VEKMATFRAMEWORK_VEKIMATDECALCNXUNDOREDOSERVICES_H

#include <VEKMatFramework/VEKMatFrameworkExport.h>
#include <VEKSystem/VEKBaseUnknown.h>
#include <VEKSystem/VEKBaseUnknown_var.h>
#include <VEKSystem/VEKMetaClass.h>

/// The interface identifier of VEKIMatDecalCnxUndoRedoServices, for QueryInterface.
extern VEKMATFRAMEWORK_EXPORT const IID IID_VEKIMatDecalCnxUndoRedoServices;

class VEKMATFRAMEWORK_EXPORT VEKIMatDecalCnxUndoRedoServices : public VEKBaseUnknown {
  VEK_DECLARE_CLASS_OPERATIONS(VEKIMatDecalCnxUndoRedoServices)
 public:
  /// Records the current state of iConnection so that its next change can be
  /// undone.
  virtual HRESULT RecordDecalConnection(VEKBaseUnknown* iConnection) = 0;
};

/// A handle on a VEKIMatDecalCnxUndoRedoServices (see VEKTypedVar).
using VEKIMatDecalCnxUndoRedoServices_var = VEKTypedVar<VEKIMatDecalCnxUndoRedoServices>;

#endif  // VEKMATFRAMEWORK_VEKIMATDECALCNXUNDOREDOSERVICES_H
