#include <VEKSystem/VEKFillDictionary.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

#include <VEKSystem/VEKBaseUnknown_var.h>
#include <VEKSystem/VEKMetaClass.h>

#include "object/VEKLateTypeName.h"
#include "registry/VEKDictionaryDeclarationLog.h"
#include "registry/VEKIdentifierFilter.h"
#include "registry/VEKImplementationTable.h"
#include "registry/VEKPlatformQuery.h"
#include "registry/VEKRegisteredCode.h"

namespace {
VEKLibraryTable<VEKImplementationTable> gImplementations;

}  // namespace

std::atomic<std::uint64_t> gVEKEnteredIdentifiers{0};

VEKImplementationTable::Token VEKAddImplementation(
    VEKImplementationKey iKey, std::shared_ptr<const VEKImplementationEntry> iEntry) {
  gVEKEnteredIdentifiers.fetch_or(VEKIdentifierBit(iKey.iid), std::memory_order_acq_rel);
  return VEKImplementations().Add(std::move(iKey), std::move(iEntry));
}

VEKLibraryTable<VEKImplementationTable>& VEKImplementationStore() { return gImplementations; }

void VEKLeaveImplementationTables() noexcept { gImplementations.Leave(); }

namespace {

// The (object, interface) pairs whose implementation this thread is making,
// innermost first: a maker that queries back into a pair being made would
// otherwise recurse until the stack overflows.
struct MakingFrame {
  const VEKBaseUnknown* owner;
  const IID* iid;
  const MakingFrame* outer;
};
// What this thread last found in the dictionary for a few (late type,
// identifier) pairs, present or not, with the dictionary's generation then:
// while it is unchanged, the answer is the same, and a lookup among many
// late types with long common prefixes becomes one comparison of the name.
// Trivially destructible, so that no thread exit runs code of this library.
struct FoundImplementation {
  static constexpr std::size_t kNameRoom = 64;
  std::uint64_t generation = 0;  // 0: empty
  const VEKImplementationTable* table = nullptr;
  const std::shared_ptr<const VEKImplementationEntry>* entry = nullptr;  // null: none
  GUID iid{};
  std::size_t length = 0;
  char lateType[kNameRoom] = {};
};
constexpr std::size_t kFoundImplementations = 8;

// This thread's state of the dictionary, in one thread-local object so that
// a query finds all of it at one address.
struct DictionaryThreadState {
  const MakingFrame* making = nullptr;
  FoundImplementation found[kFoundImplementations];
  std::size_t nextFound = 0;
};
thread_local DictionaryThreadState tDictionary;

bool IsBeingMade(const DictionaryThreadState& iThread, const VEKBaseUnknown* iOwner,
                 const IID& iIID) {
  for (const MakingFrame* frame = iThread.making; frame != nullptr; frame = frame->outer)
    if (frame->owner == iOwner && *frame->iid == iIID) return true;
  return false;
}

class MakingScope {
 public:
  // iThread: this thread's tDictionary, found once by the caller.
  MakingScope(DictionaryThreadState& iThread, const VEKBaseUnknown* iOwner,
              const IID& iIID) noexcept
      : _thread(iThread), _frame{iOwner, &iIID, iThread.making} {
    _thread.making = &_frame;
  }
  ~MakingScope() { _thread.making = _frame.outer; }
  MakingScope(const MakingScope&) = delete;
  MakingScope& operator=(const MakingScope&) = delete;

 private:
  DictionaryThreadState& _thread;
  MakingFrame _frame;
};

// The dictionary as VEKRegisteredCall reads it: through what the late
// type's interned name keeps, or this thread's answers, where they still
// hold.
class RememberedImplementations {
 public:
  RememberedImplementations(const VEKImplementationTable& iTable, const VEKLateTypeName* iInterned)
      : _table(iTable), _interned(iInterned) {}

  // iSlot: VEKThisThreadSlot(), which the call's pass keeps too.
  template <class Visitor>
  bool VisitAt(std::size_t iSlot, const VEKImplementationKeyLess::Probe& iKey, Visitor&& iVisit,
               bool iMissing) const {
    return _table.ReadAt(iSlot, [&](const VEKImplementationTable& iRead) {
      const std::shared_ptr<const VEKImplementationEntry>* entry =
          _interned != nullptr ? FindForInterned(iRead, *_interned, iKey) : Find(iRead, iKey);
      return entry != nullptr ? iVisit(*entry) : iMissing;
    });
  }

 private:
  using EntryPointer = const std::shared_ptr<const VEKImplementationEntry>*;

  // The entry stays where it is in the table until the generation changes.
  static EntryPointer FindForInterned(const VEKImplementationTable& iRead,
                                      const VEKLateTypeName& iInterned,
                                      const VEKImplementationKeyLess::Probe& iKey) {
    const std::uint64_t generation = iRead.Generation();
    const void* kept = nullptr;
    if (iInterned.FindKept(generation, *iKey.second, &kept)) return static_cast<EntryPointer>(kept);
    const EntryPointer entry = iRead.FindInForce(iKey);
    iInterned.Keep(generation, *iKey.second, entry);
    return entry;
  }

  static EntryPointer Find(const VEKImplementationTable& iRead,
                           const VEKImplementationKeyLess::Probe& iKey) {
    const std::size_t length = std::strlen(iKey.first);
    const std::uint64_t generation = iRead.Generation();
    if (length >= FoundImplementation::kNameRoom) return iRead.FindInForce(iKey);
    for (const FoundImplementation& found : tDictionary.found)
      if (found.generation == generation && found.table == &iRead && found.length == length &&
          found.iid == *iKey.second && std::memcmp(found.lateType, iKey.first, length) == 0)
        return found.entry;
    const EntryPointer entry = iRead.FindInForce(iKey);
    FoundImplementation& slot = tDictionary.found[tDictionary.nextFound++ % kFoundImplementations];
    slot.generation = generation;
    slot.table = &iRead;
    slot.entry = entry;
    slot.iid = *iKey.second;
    slot.length = length;
    std::memcpy(slot.lateType, iKey.first, length);
    return entry;
  }

  const VEKImplementationTable& _table;
  const VEKLateTypeName* const _interned;
};

}  // namespace

IUnknown* VEKMakeImplementation(const char* iLateType, const IID& iIID, VEKBaseUnknown* iOwner) {
  return VEKMakeImplementation(iLateType, nullptr, iIID, iOwner);
}

IUnknown* VEKMakeImplementation(const char* iLateType, const VEKLateTypeName* iInterned,
                                const IID& iIID, VEKBaseUnknown* iOwner) {
  if (iLateType == nullptr) return nullptr;
  // A query that comes back to the pair being made has no answer.
  DictionaryThreadState& thread = tDictionary;  // one look-up of the thread's block
  if (IsBeingMade(thread, iOwner, iIID)) return nullptr;
  const RememberedImplementations dictionary(VEKImplementations(), iInterned);
  const VEKRegisteredCall<VEKImplementationEntry> call(
      dictionary, VEKImplementationKeyLess::Probe(iLateType, &iIID));
  if (!call) return nullptr;
  const MakingScope making(thread, iOwner, iIID);
  // The maker runs outside the dictionary's lock (it may itself query
  // objects), with its module held open; what it made keeps it open.
  IUnknown* made = (*call->call)(iOwner);
  call.KeepModuleFor(static_cast<VEKBaseUnknown*>(made));
  return made;
}

std::uint64_t VEKDictionaryGenerationNow() noexcept {
  const VEKImplementationTable* table = gImplementations.Find();
  return table != nullptr ? table->GenerationNow() : 0;
}

bool VEKDictionaryLearnLacks(const VEKLateTypeName& iLateType, std::uint64_t iIIDBit) {
  const VEKImplementationTable& table = VEKImplementations();
  // The keys of one late type are next to each other, ordered by identifier
  // after the name: the walk starts at the lowest identifier.
  std::uint64_t bits = 0;
  const std::uint64_t generation = table.Read([&](const VEKImplementationTable& iRead) {
    static constexpr GUID kLowest{};
    iRead.VisitKeysFrom(VEKImplementationKeyLess::Probe(iLateType.Text(), &kLowest),
                        [&](const VEKImplementationKey& iKey) {
                          if (iKey.lateType != iLateType.String()) return false;
                          bits |= VEKIdentifierBit(iKey.iid);
                          return true;
                        });
    return iRead.Generation();
  });
  iLateType.Learn(generation, bits);
  return (bits & iIIDBit) == 0;
}

namespace {

// True when iObject's query for iIID would answer with iObject itself: the
// platform's query and one of its class's own interfaces (not the identity,
// which an extension leaves to its owner). May run out of memory: the
// meta-class is built on its first use.
bool AnswersWithItself(VEKBaseUnknown* iObject, const IID& iIID) {
  return iIID != IID_IUnknown && iIID != IID_VEKBaseUnknown && VEKKeepsPlatformQuery(iObject) &&
         iObject->GetMetaObject()->Implements(iIID);
}

}  // namespace

IUnknown* VEKExchangeForInterface(VEKBaseUnknown* iObject, const IID& iIID) {
  if (iObject == nullptr) return nullptr;
  // The caller's reference is then the interface's, with no query.
  bool itself = false;
  try {
    itself = AnswersWithItself(iObject, iIID);
  } catch (...) {
    iObject->Release();
    throw;
  }
  if (itself) return static_cast<IUnknown*>(iObject);
  // The handle drops the caller's reference however the query ends, also
  // when it throws.
  const VEKBaseUnknown_var made(iObject, VEKAdoptRef);
  void* found = nullptr;
  const HRESULT rc = iObject->QueryInterface(iIID, &found);
  // The made object's own query ran out of memory (its meta-class is built
  // on its first query): the making ran out, which is no "no interface".
  if (rc == E_OUTOFMEMORY) throw std::bad_alloc();
  if (FAILED(rc)) found = nullptr;
  return static_cast<IUnknown*>(static_cast<VEKBaseUnknown*>(found));
}

namespace {

// An extension implements interfaces for the late type it names; any other
// implementation for objects of its own class.
const char* LateTypeOf(const VEKMetaClass* iImplementationMeta) {
  const char* lateType = iImplementationMeta->LateType();
  if (iImplementationMeta->Kind() == VEKClassKindDataExtension &&
      std::strcmp(lateType, VEK_NULL_LATE_TYPE) != 0)
    return lateType;
  return iImplementationMeta->ClassName();
}

}  // namespace

VEKFillDictionary::VEKFillDictionary(VEKMetaClass* iImplementationMeta,
                                     VEKMetaClass* iInterfaceMeta, VEKCreationFunction iCreate,
                                     const char*, int)
    : _token(0) {
  if (iImplementationMeta == nullptr || iInterfaceMeta == nullptr || iCreate == nullptr) return;
  _token = VEKAddImplementation(
      VEKImplementationKey{LateTypeOf(iImplementationMeta), iInterfaceMeta->ClassId()},
      std::make_shared<const VEKImplementationEntry>(
          reinterpret_cast<const void*>(iCreate),
          [iCreate](VEKBaseUnknown* iOwner) { return iCreate(iOwner, nullptr); }));
  VEKLogDictionaryDeclaration(
      _token, {iImplementationMeta, iInterfaceMeta, LateTypeOf(iImplementationMeta)});
}

VEKFillDictionary::~VEKFillDictionary() {
  if (_token == 0) return;
  VEKForgetDictionaryDeclaration(_token);
  VEKRetire(VEKImplementationStore(), _token);
}

IUnknown* ToCreateBOA(VEKBaseUnknown* iOwner, VEKBaseUnknown*, VEKMetaClass*, const IID& iIID,
                      VEKBaseUnknown* (*iCreateItself)()) {
  if (iCreateItself == nullptr) return nullptr;
  VEKBaseUnknown* made = iCreateItself();
  if (made == nullptr) return nullptr;
  if (iOwner != nullptr) made->SetImpl(iOwner);
  // Only the made object's own interfaces count: asking the dictionary again
  // could come back here for ever.
  if (!made->GetMetaObject()->Implements(iIID)) {
    made->Release();
    return nullptr;
  }
  return made;
}
