// Internal: the registry lines of the VEK_DEBUG trace (VEKDebugTrace): each
// extension candidate's outcome while the registry is built, then the built
// table, and the domain managers registered for late types the registry
// never asks for. Each call checks the topic first, so that a hook is one
// line and costs one cached check when the trace is off.
#ifndef VEKMATINTERFACES_SRC_VEKMDITRACE_H
#define VEKMATINTERFACES_SRC_VEKMDITRACE_H

#include <string>
#include <vector>

#include <VEKSystem/internal/VEKDebugTrace.h>
#include <VEKSystem/VEKResult.h>
#include <VEKSystem/VEKUnicodeString.h>

class VEKMDITrace {
 public:
  /// Candidate iDisc has no domain manager for iLateType: no row.
  static void NoManager(const char* iDisc, const std::string& iLateType) noexcept {
    if (VEKDebugTrace::On(VEKDebugTrace::kRegistry)) WriteNoManager(iDisc, iLateType);
  }
  /// Candidate iDisc added row iRow; its manager answered iDescribed.
  static void Added(const char* iDisc, std::size_t iRow, HRESULT iDescribed,
                    const VEKUnicodeString& iType, const VEKUnicodeString& iCatalog,
                    const VEKUnicodeString& iKey) noexcept {
    if (VEKDebugTrace::On(VEKDebugTrace::kRegistry))
      WriteAdded(iDisc, iRow, iDescribed, iType, iCatalog, iKey);
  }
  /// The registry is built with iRows (type, display name and the manager
  /// late types of each row); iCandidates are the extension candidates.
  template <class Rows, std::size_t N>
  static void Built(const Rows& iRows, const char* const (&iCandidates)[N]) noexcept {
    if (!VEKDebugTrace::On(VEKDebugTrace::kRegistry)) return;
    try {
      std::vector<std::string> rows, asked, candidates;
      for (const auto& row : iRows) {
        rows.push_back(row._type.Text() + " \"" + row._nls.Text() + "\"");
        asked.push_back(row._discManagerLateType);
        asked.push_back(row._typeManagerLateType);
      }
      for (const char* candidate : iCandidates)
        candidates.push_back(std::string(candidate) + kSuffix);
      WriteBuilt(rows, asked, candidates);
    } catch (...) {
    }
  }

  static constexpr const char* kSuffix = "_MaterialDomainManager";

 private:
  static void WriteNoManager(const char* iDisc, const std::string& iLateType) noexcept;
  static void WriteAdded(const char* iDisc, std::size_t iRow, HRESULT iDescribed,
                         const VEKUnicodeString& iType, const VEKUnicodeString& iCatalog,
                         const VEKUnicodeString& iKey) noexcept;
  static void WriteBuilt(const std::vector<std::string>& iRows,
                         const std::vector<std::string>& iAsked,
                         const std::vector<std::string>& iCandidates) noexcept;
};

#endif  // VEKMATINTERFACES_SRC_VEKMDITRACE_H
