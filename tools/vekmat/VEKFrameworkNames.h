// The names under which the materials framework asks for code that plugins
// provide: the material services the facades (VEKMaterialProtectedTools,
// VEKMaterialTools) make by component name or late type, with the
// interfaces they ask each for (the facades' own table,
// VEKMatFramework/VEKMatServiceTable.h), and the domain managers the
// registry asks for (its own names, VEKMatInterfaces/VEKMDIKnownNames.h).
// `check` compares what a plugin registers with them.
//
// Threading: constant tables; safe from any thread.
#ifndef TOOLS_VEKMAT_VEKFRAMEWORKNAMES_H
#define TOOLS_VEKMAT_VEKFRAMEWORKNAMES_H

#include <string>
#include <vector>

#include <VEKMatInterfaces/VEKMDIKnownNames.h>
#include <VEKSystem/VEKGuid.h>

class VEKMetaClass;

/// What the framework asks plugins for.
class VEKFrameworkNames {
 public:
  struct Interface {
    const char* name;
    const IID* iid;
    /// Declares the interface's class, so that listings name it.
    VEKMetaClass* (*metaObject)();
  };
  /// A material service: its component name or late type and the
  /// interfaces the facades ask it for.
  struct Service {
    const char* name;
    bool lateType;
    std::vector<Interface> asks;
  };

  /// The material services, in the order of VEKMatComponentNames.h.
  static const std::vector<Service>& Services();
  /// The service named iName (a component when iLateType is false), or null.
  static const Service* FindService(const std::string& iName, bool iLateType);

  /// The disciplines the registry tries for extension rows, in its order
  /// (the registry's own list, VEKMDIKnownNames).
  static const std::vector<std::string>& ExtensionCandidates();
  /// "'A', 'B' and 'C'" for the extension candidates.
  static std::string CandidateList();

  /// The suffix of a domain manager's late type.
  static constexpr const char* kManagerSuffix = VEKMDIKnownNames::kManagerSuffix;
};

#endif  // TOOLS_VEKMAT_VEKFRAMEWORKNAMES_H
