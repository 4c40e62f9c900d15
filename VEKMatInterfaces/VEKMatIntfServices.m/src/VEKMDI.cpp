#include <VEKMatInterfaces/VEKMDI.h>

#include <memory>
#include <new>
#include <string>
#include <utility>

#include <VEKMatFramework/VEKIMaterialDomain.h>
#include <VEKMatFramework/VEKIMaterialDomainInfo.h>
#include <VEKMatFramework/VEKLqePLMNavPublicServices.h>
#include <VEKMatInterfaces/VEKMDIKnownNames.h>
#include <VEKMatInterfaces/VEKMatTypeNames.h>
#include <VEKSystem/VEKIAlias.h>
#include <VEKSystem/VEKMsgCatalog.h>
#include <VEKSystem/VEKObject.h>
#include <VEKSystem/VEKOmxQI.h>

#include "VEKMDITrace.h"

// One domain of the registry. Copying copies every member; the handle copy
// takes its own reference.
struct VEKMDIEntry {
  VEKUnicodeString _type;
  VEKUnicodeString _disc;
  VEKUnicodeString _appFeature;
  VEKString _plmNewLateType;
  VEKIType_var _lqeType;
  unsigned char _isKTA;
  unsigned char _isCore;
  unsigned char _isCovering;
  VEKUnicodeString _navIcon;
  VEKUnicodeString _navIcon32;
  // The message key while the table is built, the display name afterwards.
  VEKUnicodeString _nls;
  VEKUnicodeString _nlsCatalog;
  // The late types DomainInfo asks for, "<discipline>_MaterialDomainManager"
  // and "<type>_MaterialDomainManager", built with the row rather than on
  // every call.
  std::string _discManagerLateType;
  std::string _typeManagerLateType;
};

namespace {

using VEKMDIEntries = std::vector<VEKMDIEntry>;

// The registry's built-in domains and extension candidates, which the
// inspector knows from the same header.
using VEKMDIKnownNames::BuiltInDomain;
using VEKMDIKnownNames::kBuiltInCatalog;
using VEKMDIKnownNames::kBuiltInDomains;
using VEKMDIKnownNames::kCoveringExtension;
using VEKMDIKnownNames::kExtensionCandidates;
using VEKMDIKnownNames::kManagerSuffix;

const char kPLMNewPrefix[] = "PLMNew_";

constexpr std::size_t kMostRows = sizeof kBuiltInDomains / sizeof kBuiltInDomains[0] +
                                  sizeof kExtensionCandidates / sizeof kExtensionCandidates[0];

// Drops the reference a query handed out, also when an exception passes.
struct ReleaseReference {
  void operator()(VEKBaseUnknown* iObject) const { iObject->Release(); }
};
template <class T>
using Referenced = std::unique_ptr<T, ReleaseReference>;

// The late type of the domain manager of the domain named iName.
std::string ManagerLateType(const VEKUnicodeString& iName) { return iName.Text() + kManagerSuffix; }

// The domain manager that the interface dictionary holds for iLateType, with
// one reference, or null when there is none. Throws std::bad_alloc when the
// manager or the object to ask could not be made for want of memory: "no
// manager" and "no memory" must not look alike.
VEKIMaterialDomainInfo* FindManager(const std::string& iLateType) {
  const Referenced<VEKObject> named(new VEKObject(iLateType.c_str(), nullptr));
  if (!named) throw std::bad_alloc();
  void* found = nullptr;
  const HRESULT rc = named->QueryInterface(IID_VEKIMaterialDomainInfo, &found);
  if (rc == E_OUTOFMEMORY) throw std::bad_alloc();
  if (FAILED(rc)) return nullptr;
  return static_cast<VEKIMaterialDomainInfo*>(static_cast<VEKBaseUnknown*>(found));
}

void AppendBuiltInRows(VEKMDIEntries& ioRows) {
  for (const BuiltInDomain& domain : kBuiltInDomains) {
    const VEKUnicodeString type(domain.type);
    ioRows.push_back(VEKMDIEntry{type, *domain.disc, domain.appFeature, domain.plmNewLateType,
                                 nullptr, 0, 1, domain.isCovering, domain.navIcon, domain.navIcon32,
                                 domain.nlsKey, kBuiltInCatalog, ManagerLateType(*domain.disc),
                                 ManagerLateType(type)});
  }
}

void AppendExtensionRow(VEKMDIEntries& ioRows, const char* iDisc) {
  const VEKUnicodeString disc(iDisc);
  std::string discManagerLateType = ManagerLateType(disc);
  const Referenced<VEKIMaterialDomainInfo> manager(FindManager(discManagerLateType));
  if (!manager) {
    VEKMDITrace::NoManager(iDisc, discManagerLateType);
    return;
  }
  VEKUnicodeString type, appFeature, catalog, nlsKey, navIcon, navIcon32;
  // The answer is not examined: whatever the manager answers (S_FALSE, a
  // failure, E_OUTOFMEMORY among them), its row gets what it wrote and the
  // strings it left alone stay empty. Only the registry's own allocations
  // fail the build. The answer is kept only for the trace.
  const HRESULT described = manager->GetIntegrationInformation(&type, &appFeature, &catalog,
                                                               &nlsKey, &navIcon, &navIcon32);
  VEKString plmNewLateType(kPLMNewPrefix);
  plmNewLateType.Append(iDisc);
  const unsigned char isCovering = disc == VEKUnicodeString(kCoveringExtension) ? 1 : 0;
  ioRows.push_back(VEKMDIEntry{type, disc, appFeature, plmNewLateType, nullptr, 1, 1, isCovering,
                               navIcon, navIcon32, nlsKey, catalog, std::move(discManagerLateType),
                               ManagerLateType(type)});
  VEKMDITrace::Added(iDisc, ioRows.size(), described, type, catalog, nlsKey);
}

// Turns the row's message key into its display name and finds its
// knowledge type. Neither answer is examined: a key the catalog lacks gives
// the key itself, an unknown discipline leaves the type null.
void Resolve(VEKMDIEntry& ioRow) {
  ioRow._nls = VEKMsgCatalog::BuildMessage(VEKString(ioRow._nlsCatalog.ConvertToChar()),
                                           VEKString(ioRow._nls.ConvertToChar()), nullptr, 0,
                                           VEKUnicodeString(), nullptr);
  ioRow._lqeType = nullptr;
  static_cast<void>(VEKLqePLMNavPublicServices::RetrieveKnowledgeType(
      VEKString(ioRow._disc.ConvertToChar()), ioRow._lqeType));
}

const VEKMDIEntry* RowAt(const VEKMDIEntries* iEntries, int iIndex) {
  if (iEntries == nullptr || iIndex < 1 || iIndex > static_cast<int>(iEntries->size()))
    return nullptr;
  return &(*iEntries)[static_cast<std::size_t>(iIndex) - 1];
}

// The member of row iIndex, or the member type's empty value for an invalid
// index or a destroyed table.
template <class T>
T MemberAt(const VEKMDIEntries* iEntries, int iIndex, T VEKMDIEntry::*iMember) {
  const VEKMDIEntry* row = RowAt(iEntries, iIndex);
  return row != nullptr ? row->*iMember : T();
}

int FirstIndexOf(const VEKMDIEntries* iEntries, VEKUnicodeString VEKMDIEntry::*iMember,
                 const VEKUnicodeString& iName) {
  if (iEntries == nullptr) return 0;
  for (std::size_t i = 0; i < iEntries->size(); ++i)
    if ((*iEntries)[i].*iMember == iName) return static_cast<int>(i) + 1;
  return 0;
}

int CompareAliases(const VEKBaseUnknown* iFirst, const VEKBaseUnknown* iSecond) {
  const Referenced<VEKIAlias> first(static_cast<VEKIAlias*>(VEKOmxQI(iFirst, IID_VEKIAlias, 1)));
  const Referenced<VEKIAlias> second(static_cast<VEKIAlias*>(VEKOmxQI(iSecond, IID_VEKIAlias, 1)));
  if (!first && !second) return 0;
  if (!first) return -1;
  if (!second) return 1;
  return first->GetAliasText().SortCompare(second->GetAliasText());
}

// The one registry. It lives in static storage that is never given back
// while the library is loaded, so that it outlives the destruction of its
// table at unload.
alignas(VEKMDI) unsigned char gRegistryStorage[sizeof(VEKMDI)];

VEKMDI& StoredRegistry() { return *std::launder(reinterpret_cast<VEKMDI*>(gRegistryStorage)); }

}  // namespace

VEKMDI::VEKMDI() : _entries(nullptr) {
  // Built aside and adopted at the end, so that an exception leaves nothing
  // behind and the next GetSingle starts again from an empty table.
  auto rows = std::make_unique<VEKMDIEntries>();
  rows->reserve(kMostRows);
  AppendBuiltInRows(*rows);
  for (const char* candidate : kExtensionCandidates) AppendExtensionRow(*rows, candidate);
  for (VEKMDIEntry& row : *rows) Resolve(row);
  VEKMDITrace::Built(*rows, kExtensionCandidates);
  _entries = rows.release();
}

VEKMDI& VEKMDI::GetSingle() {
  // The one-time initialisation builds the registry in its storage; its
  // exit-time destruction (first among the library's, as it is constructed
  // last) frees the table and leaves the registry answering as empty. A
  // failed build leaves the initialisation undone, to be tried again.
  struct TableLifetime {
    TableLifetime() { ::new (static_cast<void*>(gRegistryStorage)) VEKMDI; }
    ~TableLifetime() {
      VEKMDI& registry = StoredRegistry();
      delete registry._entries;
      registry._entries = nullptr;
    }
  };
  static const TableLifetime lifetime;
  static_cast<void>(lifetime);
  return StoredRegistry();
}

int VEKMDI::Size() const { return _entries != nullptr ? static_cast<int>(_entries->size()) : 0; }

VEKUnicodeString VEKMDI::Type(int iIndex) const {
  return MemberAt(_entries, iIndex, &VEKMDIEntry::_type);
}

VEKUnicodeString VEKMDI::Disc(int iIndex) const {
  return MemberAt(_entries, iIndex, &VEKMDIEntry::_disc);
}

VEKUnicodeString VEKMDI::AppFeature(int iIndex) const {
  return MemberAt(_entries, iIndex, &VEKMDIEntry::_appFeature);
}

VEKString VEKMDI::PLMNewLateType(int iIndex) const {
  return MemberAt(_entries, iIndex, &VEKMDIEntry::_plmNewLateType);
}

VEKUnicodeString VEKMDI::NavIcon(int iIndex, unsigned char iLarge) const {
  const VEKMDIEntry* row = RowAt(_entries, iIndex);
  if (row == nullptr) return VEKUnicodeString();
  return iLarge == 0 ? row->_navIcon : row->_navIcon32;
}

VEKUnicodeString VEKMDI::Nls(int iIndex) const {
  return MemberAt(_entries, iIndex, &VEKMDIEntry::_nls);
}

VEKIType_var VEKMDI::LqeType(int iIndex) const {
  return MemberAt(_entries, iIndex, &VEKMDIEntry::_lqeType);
}

unsigned char VEKMDI::IsKTA(int iIndex) const {
  return MemberAt(_entries, iIndex, &VEKMDIEntry::_isKTA);
}

unsigned char VEKMDI::IsCore(int iIndex) const {
  return MemberAt(_entries, iIndex, &VEKMDIEntry::_isCore);
}

unsigned char VEKMDI::IsCovering(int iIndex) const {
  return MemberAt(_entries, iIndex, &VEKMDIEntry::_isCovering);
}

VEKIMaterialDomainInfo* VEKMDI::DomainInfo(int iIndex) const {
  const VEKMDIEntry* row = RowAt(_entries, iIndex);
  if (row == nullptr) return nullptr;
  // A lookup answers null when memory runs out. The type's manager is asked
  // only when the discipline has none: asked after a failure it could stand
  // in for a discipline's manager that exists.
  try {
    if (VEKIMaterialDomainInfo* byDisc = FindManager(row->_discManagerLateType)) return byDisc;
    return FindManager(row->_typeManagerLateType);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

int VEKMDI::Type2Index(const VEKUnicodeString& iName) const {
  return FirstIndexOf(_entries, &VEKMDIEntry::_type, iName);
}

int VEKMDI::Disc2Index(const VEKUnicodeString& iName) const {
  return FirstIndexOf(_entries, &VEKMDIEntry::_disc, iName);
}

int VEKMDI::Nls2Index(const VEKUnicodeString& iName) const {
  return FirstIndexOf(_entries, &VEKMDIEntry::_nls, iName);
}

int VEKMDI::KweType2Index(const VEKIType_var& iType) const {
  const int size = Size();
  for (int i = 1; i <= size; ++i)
    if ((*_entries)[static_cast<std::size_t>(i) - 1]._lqeType == iType.Get()) return i;
  // A null type has no MatchesType to ask: it only matches a row without a
  // type, which the pass above would have found.
  if (!iType) return 0;
  for (int i = 1; i <= size; ++i)
    if (iType->MatchesType((*_entries)[static_cast<std::size_t>(i) - 1]._lqeType)) return i;
  return 0;
}

int VEKMDI::Dom2Index(const VEKIMaterialDomain* iDomain) const {
  if (iDomain == nullptr) return 0;
  const int size = Size();
  for (int i = 1; i <= size; ++i) {
    const VEKIType_var type = (*_entries)[static_cast<std::size_t>(i) - 1]._lqeType;
    if (iDomain->IsOfType(type)) return i;
  }
  return 0;
}

int VEKMDI::ElemCompare(const VEKBaseUnknown* iFirst, const VEKUnicodeString& iFirstName,
                        const VEKBaseUnknown* iSecond, const VEKUnicodeString& iSecondName,
                        unsigned char iByType) {
  if (iFirst == nullptr) return iSecond == nullptr ? 0 : -1;
  if (iSecond == nullptr) return 1;
  if (iFirstName.IsEmpty()) return iSecondName.IsEmpty() ? 0 : -1;
  if (iSecondName.IsEmpty()) return 1;
  if (iFirstName == iSecondName) return CompareAliases(iFirst, iSecond);
  const VEKMDI& registry = GetSingle();
  // An unknown name counts as index 0 and so sorts before every domain.
  const int first =
      iByType != 0 ? registry.Type2Index(iFirstName) : registry.Disc2Index(iFirstName);
  const int second =
      iByType != 0 ? registry.Type2Index(iSecondName) : registry.Disc2Index(iSecondName);
  if (first < second) return -1;
  return first > second ? 1 : 0;
}
