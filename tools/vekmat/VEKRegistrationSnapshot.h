// What the platform's registration tables hold at one moment, as `check`
// compares them before and after a plugin's load and after its unload:
// classes, interface-dictionary entries, component factories, late-type
// implementations, catalog texts, knowledge types and subscriptions.
//
// Threading: a value type; Take reads the tables from any thread.
#ifndef TOOLS_VEKMAT_VEKREGISTRATIONSNAPSHOT_H
#define TOOLS_VEKMAT_VEKREGISTRATIONSNAPSHOT_H

#include <cstdint>
#include <string>
#include <vector>

#include <VEKSystem/VEKGuid.h>

/// The registrations present at one moment.
struct VEKRegistrationSnapshot {
  struct Class {
    std::string name;
    std::string framework;
    std::string lateType;
    std::vector<std::string> bases;  // nearest first
  };
  /// An entry of the interface dictionary or a late-type implementation.
  struct Implementation {
    std::uint64_t token;
    std::string lateType;
    IID iid;
    std::string interfaceName;
    std::string implementationClass;  // dictionary entries only
    bool fromDictionary;
    bool inForce;
  };
  struct Component {
    std::uint64_t token;
    std::string name;
    bool inForce;
  };
  struct CatalogText {
    std::uint64_t token;
    std::string catalog;
    std::string key;
    std::string text;
  };
  struct KnowledgeType {
    std::uint64_t token;
    std::string name;
    std::string typeName;
  };

  std::vector<Class> classes;
  std::vector<Implementation> implementations;
  std::vector<Component> components;
  std::vector<CatalogText> catalogTexts;
  std::vector<KnowledgeType> knowledgeTypes;
  struct Subscription {
    std::uint64_t token;
    std::string notificationClass;
  };
  std::vector<Subscription> subscriptions;

  /// The tables as they are now.
  static VEKRegistrationSnapshot Take();

  /// What iAfter holds that iBefore lacks (by token; classes by name).
  static VEKRegistrationSnapshot Added(const VEKRegistrationSnapshot& iBefore,
                                       const VEKRegistrationSnapshot& iAfter);

  /// True when it holds nothing.
  bool Empty() const;
};

#endif  // TOOLS_VEKMAT_VEKREGISTRATIONSNAPSHOT_H
