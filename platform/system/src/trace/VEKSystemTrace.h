// Internal: the object model's lines of the VEK_DEBUG trace (VEKDebugTrace):
// a component not made, a late type without the implementation asked for,
// the catalog file that answered a name or the directories searched. Each
// call checks its topic first, so that a hook is one line and costs one
// cached check when the trace is off; the lines are made out of line.
#ifndef VEKSYSTEM_SRC_VEKSYSTEMTRACE_H
#define VEKSYSTEM_SRC_VEKSYSTEMTRACE_H

#include <string>
#include <vector>

#include <VEKSystem/internal/VEKDebugTrace.h>
#include <VEKSystem/VEKGuid.h>
#include <VEKSystem/VEKResult.h>

class VEKSystemTrace {
 public:
  /// VEKInstantiateComponent(iName, iIID) failed with iResult.
  static void ComponentNotMade(const char* iName, const IID& iIID, HRESULT iResult) noexcept {
    if (VEKDebugTrace::On(VEKDebugTrace::kComponents)) WriteComponentNotMade(iName, iIID, iResult);
  }
  /// An object of late type iLateType was asked for iIID and has none.
  static void LateTypeWithout(const char* iLateType, const IID& iIID) noexcept {
    if (iLateType != nullptr && VEKDebugTrace::On(VEKDebugTrace::kComponents))
      WriteLateTypeWithout(iLateType, iIID);
  }
  /// Catalog iName was read from iFile.
  static void CatalogRead(const std::string& iName, const std::string& iFile) noexcept {
    if (VEKDebugTrace::On(VEKDebugTrace::kCatalogs)) WriteCatalogRead(iName, iFile);
  }
  /// No directory of iSearched holds catalog iName.
  static void CatalogMissing(const std::string& iName,
                             const std::vector<std::string>& iSearched) noexcept {
    if (VEKDebugTrace::On(VEKDebugTrace::kCatalogs)) WriteCatalogMissing(iName, iSearched);
  }

 private:
  static void WriteComponentNotMade(const char* iName, const IID& iIID, HRESULT iResult) noexcept;
  static void WriteLateTypeWithout(const char* iLateType, const IID& iIID) noexcept;
  static void WriteCatalogRead(const std::string& iName, const std::string& iFile) noexcept;
  static void WriteCatalogMissing(const std::string& iName,
                                  const std::vector<std::string>& iSearched) noexcept;
};

#endif  // VEKSYSTEM_SRC_VEKSYSTEMTRACE_H
