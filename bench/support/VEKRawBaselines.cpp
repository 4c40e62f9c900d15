/*
 * Makes, counts and looks up plain C++ objects and texts as yardsticks for the object model. A
 * lookup by name searches one of two constant tables for a factory and calls it, so the caller
 * receives an object already holding one reference and must balance it with Release. Message
 * lookup follows the same path through a third table but returns a string by value.
 */
#include "support/VEKRawBaselines.h"

#include <map>
#include <string_view>
#include <unordered_map>

// The payload size is computed as if the count took eight bytes, and tail padding makes up the
// rest: with 8-byte pointers and a 24-byte base object, 8 + 4 + 8 gives 20, rounded up to 24.
static_assert(sizeof(VEKRawObject) == sizeof(VEKBaseUnknown),
              "the raw object stands for a base object of the same size");

const IID IID_VEKRawUnknown = {0x56454BAA, 0x0001, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 0x01}};
const IID IID_VEKRawAlias = {0x56454BAA, 0x0002, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 0x02}};

const char* const kVEKRawComponentName = "VEKBenchComponent";
const char* const kVEKRawMessageKey = "BenchKey.Present";
// A text of ordinary length: longer than a short string's inline room, so
// that its copy allocates as the catalog's answer does.
const char* const kVEKRawMessageText = "The benchmark's translated message text.";
// A text that fits a short string's inline room: its copy allocates nothing.
const char* const kVEKRawShortMessageKey = "BenchKey.Short";
const char* const kVEKRawShortMessageText = "Short text.";

namespace {

VEKRawObject* MakeImplementation() { return new VEKRawImplementation; }

using RawFactory = VEKRawObject* (*)();

const std::unordered_map<std::string, RawFactory>& Components() {
  static const std::unordered_map<std::string, RawFactory> components = {
      {"VEKBenchOther", &MakeImplementation},
      {kVEKRawComponentName, &MakeImplementation},
      {"VEKBenchThird", &MakeImplementation},
  };
  return components;
}

// The transparent comparator std::less<> is what lets find take a string_view; with the default
// comparator a std::string key would be needed.
const std::map<std::string, RawFactory, std::less<>>& ComponentsByView() {
  static const std::map<std::string, RawFactory, std::less<>> components = {
      {"VEKBenchOther", &MakeImplementation},
      {kVEKRawComponentName, &MakeImplementation},
      {"VEKBenchThird", &MakeImplementation},
  };
  return components;
}

const std::unordered_map<std::string, std::string>& Messages() {
  static const std::unordered_map<std::string, std::string> messages = {
      {"BenchKey.Other", "Another text of the benchmark catalog."},
      {kVEKRawMessageKey, kVEKRawMessageText},
      {kVEKRawShortMessageKey, kVEKRawShortMessageText},
      {"BenchKey.Third", "A third text."},
  };
  return messages;
}

}  // namespace

VEKRawObject::VEKRawObject() noexcept : _refCount(1), _payload() {}

VEKRawObject::~VEKRawObject() = default;

long VEKRawObject::QueryInterface(const IID& iIID, void** oPPV) {
  if (iIID == IID_VEKRawUnknown || iIID == IID_VEKRawAlias) {
    AddRef();
    *oPPV = static_cast<VEKRawObject*>(this);
    return 0;
  }
  *oPPV = nullptr;
  return -1;
}

unsigned long VEKRawObject::AddRef() {
  // fetch_add returns the old count, hence the + 1. Relaxed order is enough because the caller
  // already holds a reference.
  return static_cast<unsigned long>(_refCount.fetch_add(1, std::memory_order_relaxed) + 1);
}

unsigned long VEKRawObject::Release() {
  // Release order publishes this thread's writes, and acquire order lets the deleting thread see
  // those of the others. The old count is kept locally since the object may be gone afterwards: 2
  // returns 1, 1 deletes.
  const std::int32_t previous = _refCount.fetch_sub(1, std::memory_order_acq_rel);
  if (previous == 1) {
    delete this;
    return 0;
  }
  return static_cast<unsigned long>(previous - 1);
}

int VEKRawImplementation::Answer() const { return 1; }

__attribute__((noinline)) VEKRawObject* VEKRawNewObject() { return new VEKRawObject; }

__attribute__((noinline)) VEKRawObject* VEKRawNewImplementation() {
  return new VEKRawImplementation;
}

__attribute__((noinline)) VEKRawObject* VEKRawInstantiate(const char* iName) {
  const auto& components = Components();
  // The key type is std::string, so each call builds a temporary from iName, which must not be
  // null.
  const auto found = components.find(iName);
  if (found == components.end()) return nullptr;
  return found->second();
}

__attribute__((noinline)) VEKRawObject* VEKRawInstantiateByView(const char* iName) {
  const auto& components = ComponentsByView();
  const auto found = components.find(std::string_view(iName));
  if (found == components.end()) return nullptr;
  return found->second();
}

__attribute__((noinline)) std::string VEKRawMessage(const std::string& iKey) {
  const auto& messages = Messages();
  const auto found = messages.find(iKey);
  return found != messages.end() ? found->second : iKey;
}
