/// @file
/// @class VEKMDI
/// VEKMDI: the process-wide registry of material domains. Each row describes
/// one domain: its type name, discipline, application feature type, PLMNew
/// late type, knowledge type, three flags, two navigation icons and translated
/// display name. Rows 1 to 5 are the built-in domains (rendering, drafting,
/// linear-elastic analysis, composites, simulation); each of the extension
/// candidates "dsc_matref_rep_Sample", "dsc_matref_rep_RDM_DAV" and
/// "dsc_matref_rep_Zelvo" whose domain manager is registered when the registry
/// is built adds one row after them, in that order.
///
/// Callers turn what they hold into a 1-based index, then read the domain's
/// attributes by index. Index 0 means "no domain" everywhere; a valid index
/// lies between 1 and Size(), and any other index gives the documented empty
/// answer without further effect.
///
/// Threading: the registry is built once, by the first call of GetSingle;
/// concurrent first callers wait until that build has finished. Afterwards the
/// table is never written, so every operation may run on any thread at once.
/// After the library's exit-time destruction the registry answers as empty.
#ifndef VEKMATINTERFACES_VEKMDI_H
#define VEKMATINTERFACES_VEKMDI_H

#include <vector>

#include <VEKMatFramework/VEKIType.h>
#include <VEKMatInterfaces/VEKMatInterfacesExport.h>
#include <VEKSystem/VEKString.h>
#include <VEKSystem/VEKUnicodeString.h>

class VEKBaseUnknown;
class VEKIMaterialDomain;
class VEKIMaterialDomainInfo;
struct VEKMDIEntry;

class VEKMATINTERFACES_EXPORT VEKMDI {
 public:
  /// The registry, built on the first call: built-in rows, extension rows,
  /// then display names from the message catalogs and knowledge types from the
  /// knowledge dictionary. Throws std::bad_alloc when memory runs out during
  /// the build, also when an extension's domain manager cannot be made for
  /// want of memory (what its GetIntegrationInformation answers is not
  /// examined); the registry then counts as not built and the next call
  /// builds it again. Never destroy the object it gives.
  static VEKMDI& GetSingle();

  /// Number of rows (5 to 8); 0 once the table was destroyed at unload.
  int Size() const;

  /// The row's attributes, as copies owned by the caller; the empty string for
  /// an invalid index.
  ///@{
  VEKUnicodeString Type(int iIndex) const;
  VEKUnicodeString Disc(int iIndex) const;
  VEKUnicodeString AppFeature(int iIndex) const;
  VEKString PLMNewLateType(int iIndex) const;
  ///@}
  /// The small navigation icon when iLarge is 0, else the 32x32 one.
  VEKUnicodeString NavIcon(int iIndex, unsigned char iLarge) const;
  /// The translated display name.
  VEKUnicodeString Nls(int iIndex) const;

  /// A handle with its own reference on the row's knowledge type; null when
  /// the knowledge dictionary did not know the row's discipline, or for an
  /// invalid index.
  VEKIType_var LqeType(int iIndex) const;

  /// The row's flags (0 or 1); 0 for an invalid index. KTA marks a row added
  /// by an extension domain manager; core is set on every row; covering on
  /// the rendering row and the "dsc_matref_rep_Zelvo" row.
  ///@{
  unsigned char IsKTA(int iIndex) const;
  unsigned char IsCore(int iIndex) const;
  unsigned char IsCovering(int iIndex) const;
  ///@}

  /// The row's domain manager, found as the implementation of
  /// VEKIMaterialDomainInfo for "<discipline>_MaterialDomainManager", else for
  /// "<type>_MaterialDomainManager". Carries one reference that the caller
  /// releases; null when neither exists, for an invalid index, or when no
  /// memory is given (the type's manager is then not asked in the
  /// discipline's stead). Nothing is cached: each call asks the platform
  /// afresh.
  VEKIMaterialDomainInfo* DomainInfo(int iIndex) const;

  /// Index of the first row whose type, discipline or translated display name
  /// equals iName exactly (case-sensitive, no trimming); 0 when none does.
  ///@{
  int Type2Index(const VEKUnicodeString& iName) const;
  int Disc2Index(const VEKUnicodeString& iName) const;
  int Nls2Index(const VEKUnicodeString& iName) const;
  ///@}

  /// Index of the row of knowledge type iType: first the first row holding
  /// that very type object (a null handle finds the first row without a
  /// type), then the first row whose type iType->MatchesType accepts; 0 when
  /// neither finds one, and 0 for a null handle that no row's null type
  /// matches.
  int KweType2Index(const VEKIType_var& iType) const;

  /// Index of the first row whose knowledge type iDomain->IsOfType accepts;
  /// 0 when none does or iDomain is null.
  int Dom2Index(const VEKIMaterialDomain* iDomain) const;

  /// Orders two elements by the registry position of their domains, named by
  /// type (iByType non-zero) or by discipline (iByType 0): null elements, then
  /// unnamed ones, then names the registry does not know, then registry order.
  /// Elements with equal names are ordered by their VEKIAlias texts (an
  /// element without an alias first; SortCompare's value when both have one,
  /// else -1, 0 or 1). Builds the registry if it is not built yet.
  static int ElemCompare(const VEKBaseUnknown* iFirst, const VEKUnicodeString& iFirstName,
                         const VEKBaseUnknown* iSecond, const VEKUnicodeString& iSecondName,
                         unsigned char iByType);

 private:
  VEKMDI();
  /// Never defined: the one registry is never destroyed (only its table is,
  /// at unload), so that a late caller still finds an object to ask.
  ///@{
  ~VEKMDI();
  VEKMDI(const VEKMDI&) = delete;
  VEKMDI& operator=(const VEKMDI&) = delete;
  ///@}

  /// Owned rows in registry order; null once destroyed at unload.
  std::vector<VEKMDIEntry>* _entries;
};

#endif  // VEKMATINTERFACES_VEKMDI_H
