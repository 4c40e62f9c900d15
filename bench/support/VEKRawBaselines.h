// Raw C++ counterparts of the object model's operations, for the benchmarks
// to set beside them. They are compiled apart from every benchmark program
// and kept out of line, so that each baseline is a real call, as the
// operation it is measured against is, and no loop around it can be folded
// by the compiler into something the object model could never do.
//
// Threading: every function may be called from several threads at once; the
// tables they read are built on first use and never written afterwards.
#ifndef BENCH_SUPPORT_VEKRAWBASELINES_H
#define BENCH_SUPPORT_VEKRAWBASELINES_H

#include <atomic>
#include <cstdint>
#include <string>

#include <VEKSystem/VEKBaseUnknown.h>
#include <VEKSystem/VEKGuid.h>

/// A hand-written reference-counted object of the size of a base object:
/// an atomic count, a virtual query that compares the identifier with the
/// two it implements, and Release deleting the object at zero.
class VEKRawObject {
 public:
  /// Born with one reference, like a base object.
  VEKRawObject() noexcept;
  /// Destroys nothing more than the object.
  virtual ~VEKRawObject();

  /// The object itself, with a reference, for the raw unknown or the raw
  /// alias identifier; null and a failure (-1) for any other.
  virtual long QueryInterface(const IID& iIID, void** oPPV);
  /// Takes one reference.
  virtual unsigned long AddRef();
  /// Drops one reference and deletes the object when none is left.
  virtual unsigned long Release();

 private:
  std::atomic<std::int32_t> _refCount;
  // Pads the object to the size of a base object, so that new and delete
  // ask the allocator for the same block.
  unsigned char _payload[sizeof(VEKBaseUnknown) - sizeof(void*) - sizeof(std::int64_t)];
};

/// A raw object of a derived class, the target of the raw dynamic_cast.
class VEKRawImplementation : public VEKRawObject {
 public:
  /// An answer that keeps the class from being folded into its base.
  virtual int Answer() const;
};

/// The identifiers VEKRawObject::QueryInterface knows.
extern const IID IID_VEKRawUnknown;
extern const IID IID_VEKRawAlias;

/// A new raw object with one reference: operator new and the constructor,
/// out of line.
VEKRawObject* VEKRawNewObject();

/// A new VEKRawImplementation with one reference, out of line.
VEKRawObject* VEKRawNewImplementation();

/// The raw counterpart of making a component by name: an unordered_map find
/// of iName among three registered names, then the factory found, which
/// makes a new VEKRawImplementation. Null for an unknown name.
VEKRawObject* VEKRawInstantiate(const char* iName);

/// The same with the names in a std::map<std::string, factory, std::less<>>
/// found by a view of iName, so that no key is built per call, as the
/// platform's component table is searched.
VEKRawObject* VEKRawInstantiateByView(const char* iName);

/// A name VEKRawInstantiate knows.
extern const char* const kVEKRawComponentName;

/// The raw counterpart of a message lookup in a loaded catalog: an
/// unordered_map<string, string> find of iKey, then a copy of the text
/// found, or of iKey when it is missing.
std::string VEKRawMessage(const std::string& iKey);

/// A key VEKRawMessage finds, and its text.
extern const char* const kVEKRawMessageKey;
extern const char* const kVEKRawMessageText;
/// A key VEKRawMessage finds whose text fits a short string's inline room.
extern const char* const kVEKRawShortMessageKey;
extern const char* const kVEKRawShortMessageText;

#endif  // BENCH_SUPPORT_VEKRAWBASELINES_H
