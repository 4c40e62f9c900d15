// The framework library's last act as it leaves (unload or process exit): its
// tables go. Built during the library's own initialisation, before any library
// that depends on it, so its destructor runs after all of theirs.
#include "VEKKnowledgeDictionary.h"

namespace {

struct VEKMatFrameworkTeardown {
  VEKMatFrameworkTeardown() noexcept = default;
  ~VEKMatFrameworkTeardown() { VEKKnowledgeDictionary::Leave(); }
  VEKMatFrameworkTeardown(const VEKMatFrameworkTeardown&) = delete;
  VEKMatFrameworkTeardown& operator=(const VEKMatFrameworkTeardown&) = delete;
};

const VEKMatFrameworkTeardown gTeardown;

}  // namespace
