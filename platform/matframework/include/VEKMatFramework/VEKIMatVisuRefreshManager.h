/// @file
/// @class VEKIMatVisuRefreshManager
/// VEKIMatVisuRefreshManager: groups material changes into transactions so that
/// the display is refreshed once per transaction, and tells whether the switch
/// engine (the engine that swaps material displays) is running. Made by name as
/// the component "VEKMatVisuRefreshManager". Implementations decide their own
/// threading.
#ifndef VEKMATFRAMEWORK_VEKIMATVISUREFRESHMANAGER_H
#define VEKMATFRAMEWORK_VEKIMATVISUREFRESHMANAGER_H

#include <VEKMatFramework/VEKMatFrameworkExport.h>
#include <VEKSystem/VEKBaseUnknown.h>
#include <VEKSystem/VEKBaseUnknown_var.h>
#include <VEKSystem/VEKMetaClass.h>

/// The interface identifier of VEKIMatVisuRefreshManager, for QueryInterface.
extern VEKMATFRAMEWORK_EXPORT const IID IID_VEKIMatVisuRefreshManager;

class VEKMATFRAMEWORK_EXPORT VEKIMatVisuRefreshManager : public VEKBaseUnknown {
  VEK_DECLARE_CLASS_OPERATIONS(VEKIMatVisuRefreshManager)
 public:
  /// Opens a refresh transaction; transactions nest.
  virtual HRESULT OpenTransaction() = 0;
  /// Closes the innermost open transaction; refreshes when none is left open.
  /// E_UNEXPECTED when none is open.
  virtual HRESULT CloseTransaction() = 0;
  /// Non-zero when the switch engine runs.
  virtual unsigned char IsSwitchEngineOn() = 0;
  /// Non-zero while a refresh transaction is open.
  virtual unsigned char IsTransactionOpen() = 0;
};

/// A handle on a VEKIMatVisuRefreshManager (see VEKTypedVar).
using VEKIMatVisuRefreshManager_var = VEKTypedVar<VEKIMatVisuRefreshManager>;

#endif  // VEKMATFRAMEWORK_VEKIMATVISUREFRESHMANAGER_H
