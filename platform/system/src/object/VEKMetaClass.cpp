#include <VEKSystem/VEKMetaClass.h>

#include <VEKSystem/VEKBaseUnknown.h>
#include <VEKSystem/VEKFatalError.h>
#include <VEKSystem/internal/VEKLibraryTable.h>
#include <VEKSystem/internal/VEKOs.h>

#include "object/VEKLateTypeName.h"
#include "object/VEKMetaClasses.h"

#include <atomic>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <shared_mutex>
#include <string>
#include <utility>

namespace {

const char* OrNullLateType(const char* iText) {
  return iText != nullptr ? iText : VEK_NULL_LATE_TYPE;
}

// A class identifier that depends only on the class name: two 64-bit FNV-1a
// hashes with different offsets fill the 128 bits.
GUID IdentifierFromName(const char* iClassName) {
  std::uint64_t high = 0xcbf29ce484222325ull;
  std::uint64_t low = 0x84222325cbf29ce4ull;
  for (const char* c = iClassName; *c != '\0'; ++c) {
    high = (high ^ static_cast<unsigned char>(*c)) * 0x100000001b3ull;
    low = (low ^ static_cast<unsigned char>(*c)) * 0x100000001b3ull;
    low = (low << 7) | (low >> 57);
  }
  GUID id;
  id.Data1 = static_cast<std::uint32_t>(high >> 32);
  id.Data2 = static_cast<std::uint16_t>(high >> 16);
  id.Data3 = static_cast<std::uint16_t>(high);
  for (int i = 0; i < 8; ++i) id.Data4[i] = static_cast<std::uint8_t>(low >> (8 * i));
  return id;
}

}  // namespace

// The process-wide table of meta-classes by class name. It is freed only when
// the platform library itself leaves: every library that could hold one of
// its meta-classes depends on the platform and has left before, and at exit
// not before the last exit handler has run (see VEKLeaveMetaClassTable).
class VEKMetaClassTable {
 public:
  static VEKMetaClassTable& Get();
  bool Empty() const { return _byName.empty(); }

  VEKMetaClass* Retrieve(const GUID* iClassId, const char* iClassName, int iKind,
                         VEKMetaClass* iBase, const char* iLateType, const char* iFramework,
                         std::size_t iInstanceSize, const void* iCaller) {
    if (iClassName == nullptr || *iClassName == '\0') return nullptr;
    const char* lateType = OrNullLateType(iLateType);
    const char* framework = OrNullLateType(iFramework);
    VEKMetaClass* existing = Find(iClassName);
    if (existing == nullptr) {
      // Asked of the loader before our lock is taken: the loader's lock is
      // held while a module's initialisation declares its classes.
      const std::string declaredIn = ModulePathOf(iCaller);
      std::unique_lock<std::shared_mutex> lock(_mutex);
      auto found = _byName.find(iClassName);
      if (found == _byName.end()) {
        const GUID id = iClassId != nullptr ? *iClassId : IdentifierFromName(iClassName);
        std::unique_ptr<VEKMetaClass> meta(
            new VEKMetaClass(id, iClassName, iKind, iBase, lateType, framework, iInstanceSize));
        VEKMetaClass* result = meta.get();
        _byName.emplace(iClassName, std::move(meta));
        _declaredIn.emplace(result, declaredIn);
        return result;
      }
      existing = found->second.get();
    }
    // A second declaration of the name is the same class only if it says the
    // same of it; anything else would file one class's implementations under
    // the other's late type.
    const bool same = existing->_kind == iKind && existing->_base == iBase &&
                      existing->_lateType == lateType && existing->_instanceSize == iInstanceSize &&
                      (iClassId == nullptr || existing->_classId == *iClassId);
    if (!same) ReportConflict(*existing, iClassName, framework, iCaller);
    return existing;
  }

  // fork(): no thread is changing the table while the child is made, so
  // that the child's queries by name never wait for a thread it lost.
  void LockForFork() { _mutex.lock(); }
  void UnlockAfterFork() { _mutex.unlock(); }
  // The child has this thread only, but the lock may still count a thread
  // that was waiting for it, to which the unlock may hand it: made anew.
  // libc++ builds the lock from a mutex and two condition variables, whose
  // unlock and destruction may wait for the lost waiters for ever: there it
  // is made anew in place, neither unlocked nor destroyed (it owns no memory).
  void ResetInChild() {
#if !defined(_LIBCPP_VERSION)
    _mutex.unlock();
    _mutex.~shared_mutex();
#endif
    new (&_mutex) std::shared_mutex;
  }

  template <class Visitor>
  void ForEach(Visitor&& iVisit) {
    std::shared_lock<std::shared_mutex> lock(_mutex);
    for (const auto& entry : _byName) iVisit(entry.second.get());
  }

  VEKMetaClass* Find(const char* iClassName) {
    if (iClassName == nullptr) return nullptr;
    std::shared_lock<std::shared_mutex> lock(_mutex);
    auto found = _byName.find(iClassName);
    return found != _byName.end() ? found->second.get() : nullptr;
  }

 private:
  // The file of the module holding iCode, which tells two plugins of one
  // framework apart.
  static std::string ModulePathOf(const void* iCode) {
    const char* const file = VEKOsFileOf(iCode);
    if (file == nullptr || file[0] == '\0') return "an unknown module";
    return file;
  }

  // Each declaration is named by its framework and the file of its module.
  [[noreturn]] void ReportConflict(const VEKMetaClass& iExisting, const char* iClassName,
                                   const char* iFramework, const void* iCaller) {
    std::string firstModule;
    {
      std::shared_lock<std::shared_mutex> lock(_mutex);
      const auto found = _declaredIn.find(&iExisting);
      firstModule = found != _declaredIn.end() ? found->second : "an unknown module";
    }
    const std::string name = std::string("class ") + iClassName;
    const std::string first =
        std::string("declared by ") + iExisting.FrameworkName() + " in " + firstModule;
    const std::string second =
        std::string("and differently by ") + iFramework + " in " + ModulePathOf(iCaller);
    VEKFatalError("AssertionFailed:one declaration per class name", name.c_str(), first.c_str(),
                  second.c_str(), __FILE__, __LINE__);
  }

  std::shared_mutex _mutex;
  std::map<std::string, std::unique_ptr<VEKMetaClass>, std::less<>> _byName;
  // The file of the module that declared each meta-class first.
  std::map<const VEKMetaClass*, std::string> _declaredIn;
};

namespace {
VEKLibraryTable<VEKMetaClassTable> gMetaClasses;
}  // namespace

VEKMetaClassTable& VEKMetaClassTable::Get() { return gMetaClasses.Get(); }

namespace {
// The table's lock held across fork(); a table built or freed meanwhile is
// not, hence the one noted at the prepare step.
VEKMetaClassTable* gLockedForFork = nullptr;
const bool gMetaClassForkHandlers = VEKOsOnFork(
    [] {
      gLockedForFork = gMetaClasses.Find();
      if (gLockedForFork != nullptr) gLockedForFork->LockForFork();
    },
    [] {
      if (gLockedForFork != nullptr) gLockedForFork->UnlockAfterFork();
    },
    [] {
      if (gLockedForFork != nullptr) gLockedForFork->ResetInChild();
    });
}  // namespace

// The meta-classes go at the later of two steps of the platform's leaving:
// its teardown and its ELF destructor. Unloaded, the destructor runs first
// and the teardown frees them as it always did. At exit, a platform that came
// with a library loaded later than the program's first exit handlers is torn
// down before those handlers run, and they may still reach that library's
// objects and the meta-classes it cached; the destructor runs after every
// exit handler, so the meta-classes outlive them.
namespace {
std::atomic<int> gMetaClassLeaveSteps{0};

void LeaveMetaClassTableStep() noexcept {
  if (gMetaClassLeaveSteps.fetch_add(1, std::memory_order_acq_rel) == 1) gMetaClasses.Leave(true);
}

__attribute__((destructor)) void LeaveMetaClassTableAtFinalisation() { LeaveMetaClassTableStep(); }
}  // namespace

void VEKLeaveMetaClassTable() noexcept { LeaveMetaClassTableStep(); }

std::vector<VEKMetaClass*> VEKCopyMetaClasses() {
  std::vector<VEKMetaClass*> metaClasses;
  VEKMetaClassTable::Get().ForEach([&](VEKMetaClass* iMeta) { metaClasses.push_back(iMeta); });
  return metaClasses;
}

VEKMetaClass::VEKMetaClass(const GUID& iClassId, const char* iClassName, int iKind,
                           VEKMetaClass* iBase, const char* iLateType, const char* iFramework,
                           std::size_t iInstanceSize)
    : _classId(iClassId),
      _className(iClassName),
      _kind(iKind),
      _base(iBase),
      _lateType(iLateType),
      _framework(iFramework),
      _instanceSize(iInstanceSize),
      _asLateType(&VEKInternLateType(iClassName)) {
  _implemented.push_back(_classId);
  if (_base != nullptr)
    _implemented.insert(_implemented.end(), _base->_implemented.begin(), _base->_implemented.end());
  std::size_t slots = 4;
  unsigned bits = 2;
  while (slots < 4 * (_implemented.size() + 2)) {
    slots *= 2;
    ++bits;
  }
  _answers.assign(slots, AnswerSlot{{0, 0}, kAnswerNone});
  _answerMask = slots - 1;
  _answerShift = 64 - bits;
  for (const GUID& id : _implemented) EnterAnswer(id, kAnswerOwn);
  // The root interfaces ask for the object's identity, on the chain or not.
  EnterAnswer(IID_IUnknown, kAnswerIdentity);
  EnterAnswer(IID_VEKBaseUnknown, kAnswerIdentity);
}

void VEKMetaClass::EnterAnswer(const GUID& iIID, Answer iAnswer) {
  AnswerSlot entry{{0, 0}, iAnswer};
  std::memcpy(entry.words, &iIID, sizeof(entry.words));
  for (std::size_t i = SlotOf(MixOf(iIID));; i = (i + 1) & _answerMask) {
    AnswerSlot& slot = _answers[i];
    if (slot.answer == kAnswerNone) {
      slot = entry;
      return;
    }
    if (slot.words[0] == entry.words[0] && slot.words[1] == entry.words[1]) {
      if (iAnswer == kAnswerIdentity) slot.answer = iAnswer;
      return;
    }
  }
}

int VEKMetaClass::IsAKindOf(const char* iClassName) const {
  if (iClassName == nullptr) return 0;
  for (const VEKMetaClass* meta = this; meta != nullptr; meta = meta->_base)
    if (meta->_className == iClassName) return 1;
  return 0;
}

bool VEKMetaClass::Implements(const GUID& iIID) const {
  const Answer answer = AnswerFor(iIID);
  if (answer == kAnswerOwn) return true;
  if (answer == kAnswerNone) return false;
  // The root interfaces are in the table for every class; only the chain
  // tells whether this class has them.
  for (const GUID& id : _implemented)
    if (id == iIID) return true;
  return false;
}

VEKMetaClass* fct_RetrieveMetaObject(const char* iClassName, int iClassKind,
                                     VEKMetaClass* iBaseMetaClass, const char* iLateType,
                                     const char* iFrameworkName, std::size_t iInstanceSize) {
  return VEKMetaClassTable::Get().Retrieve(nullptr, iClassName, iClassKind, iBaseMetaClass,
                                           iLateType, iFrameworkName, iInstanceSize,
                                           __builtin_return_address(0));
}

VEKMetaClass* fct_RetrieveInterfaceMetaObject(const IID& iIID, const char* iInterfaceName,
                                              VEKMetaClass* iBaseMetaClass,
                                              const char* iFrameworkName) {
  return VEKMetaClassTable::Get().Retrieve(&iIID, iInterfaceName, VEKClassKindInterface,
                                           iBaseMetaClass, nullptr, iFrameworkName, 0,
                                           __builtin_return_address(0));
}

VEKMetaClass* VEKFindMetaObject(const char* iClassName) {
  return VEKMetaClassTable::Get().Find(iClassName);
}
