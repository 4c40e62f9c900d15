// Internal: the process-wide knowledge dictionary, knowledge types by name.
// Registrations stack per name (VEKRegistrationStack) and each one holds a
// reference on its type until it is removed. Built on first use, so that
// other libraries' static initialisation may already use it, and never
// destroyed, so that their exit-time destructors may still remove entries.
//
// Threading: every function may be called from several threads at once.
#ifndef VEKMATFRAMEWORK_SRC_VEKKNOWLEDGEDICTIONARY_H
#define VEKMATFRAMEWORK_SRC_VEKKNOWLEDGEDICTIONARY_H

#include <cstddef>
#include <cstdint>
#include <string>

#include <VEKMatFramework/VEKIType.h>

#include <VEKSystem/internal/VEKLibraryTable.h>
#include <VEKSystem/internal/VEKRegistrationStack.h>

class VEKKnowledgeDictionary {
 public:
  using Token = std::uint64_t;

  static VEKKnowledgeDictionary& Get();
  // Frees the instance as the library leaves, once it is empty (see
  // VEKLibraryTable); called by the library's teardown.
  static void Leave() noexcept;
  bool Empty() const { return _types.Empty(); }

  // Enters iType under iName with a reference of its own. A null type
  // registers nothing and gives token 0.
  Token Register(const char* iName, VEKIType* iType);
  // Takes one registration out and releases its reference; unknown tokens
  // (0 included) are ignored.
  void Unregister(Token iToken);
  // The type in force for iName (one reference for the caller in the
  // handle), or a null handle. Every call is told to the test kit's hooks.
  VEKIType_var Retrieve(const std::string& iName);
  // Calls iVisit(token, name, type, inForce) for every registration, under
  // the table's shared lock (VEKRegistrationStack::ForEach).
  template <class Visitor>
  void ForEach(Visitor&& iVisit) const {
    _types.ForEach(iVisit);
  }

 private:
  friend class VEKLibraryTable<VEKKnowledgeDictionary>;  // builds and frees the instance
  VEKKnowledgeDictionary() = default;

  VEKRegistrationStack<std::string, VEKIType_var> _types;
};

#endif  // VEKMATFRAMEWORK_SRC_VEKKNOWLEDGEDICTIONARY_H
