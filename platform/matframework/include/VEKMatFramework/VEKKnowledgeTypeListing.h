/// @file
/// What the knowledge dictionary holds, for tools that show what a plugin
/// adds (VEKMatFrameworkRegistration::RegisterKnowledgeType). The call copies
/// the dictionary under its shared lock; it is meant for inspection, not for
/// every query.
///
/// Threading: safe from any thread, also while libraries load and unload.
#ifndef VEKMATFRAMEWORK_VEKKNOWLEDGETYPELISTING_H
#define VEKMATFRAMEWORK_VEKKNOWLEDGETYPELISTING_H

#include <cstdint>
#include <string>
#include <vector>

#include <VEKMatFramework/VEKMatFrameworkExport.h>

/// One registered knowledge type.
struct VEKKnowledgeTypeListing {
  /// Its registration token, unique in the process.
  std::uint64_t token;
  /// The name it is registered under.
  std::string name;
  /// The type's own name (VEKIType::GetName), which may differ.
  std::string typeName;
  /// True for the newest registration of the name, the one in force.
  bool inForce;
};

/// Every knowledge type registered, by name, oldest first under a name.
VEKMATFRAMEWORK_EXPORT std::vector<VEKKnowledgeTypeListing> VEKListKnowledgeTypes();

#endif  // VEKMATFRAMEWORK_VEKKNOWLEDGETYPELISTING_H
