/// @file
/// What the platform's registration tables hold, for tools that show what a
/// plugin adds: the meta-classes, the component factories, the
/// implementations of interfaces for late types (the interface dictionary's
/// entries among them) and the registered message-catalog texts; and where
/// message catalogs are looked for. Each call
/// copies its table under the table's shared lock; it is meant for
/// inspection, not for every query. Registrations stacked under one name are
/// all listed, the one in force marked.
///
/// Threading: safe from any thread, also while libraries load and unload.
#ifndef VEKSYSTEM_VEKREGISTRATIONLISTING_H
#define VEKSYSTEM_VEKREGISTRATIONLISTING_H

#include <cstdint>
#include <string>
#include <vector>

#include <VEKSystem/VEKGuid.h>
#include <VEKSystem/VEKSystemExport.h>

class VEKMetaClass;

/// One component factory (VEKSystemRegistration::RegisterComponentFactory).
struct VEKComponentFactoryListing {
  /// Its registration token, unique in the process.
  std::uint64_t token;
  /// The component name.
  std::string name;
  /// True for the newest registration of the name, the one in force.
  bool inForce;
};

/// One implementation of an interface for a late type: an entry of the
/// interface dictionary (VEKFillDictionary) or a registered implementation
/// (VEKSystemRegistration::RegisterImplementation).
struct VEKImplementationListing {
  /// Its registration token, unique in the process.
  std::uint64_t token;
  /// The late type it is filed under.
  std::string lateType;
  /// The interface it implements.
  IID iid;
  /// True for the newest registration of the pair, the one in force.
  bool inForce;
};

/// One message-catalog text (VEKSystemRegistration::RegisterCatalogText).
struct VEKCatalogTextListing {
  /// Its registration token, unique in the process.
  std::uint64_t token;
  /// The catalog name.
  std::string catalog;
  /// The message key.
  std::string key;
  /// The text.
  std::string text;
  /// True for the newest registration of the key, the one in force.
  bool inForce;
};

/// Every meta-class declared in the process, by class name. The
/// meta-classes are owned by the platform and live until it is unloaded.
VEKSYSTEM_EXPORT std::vector<const VEKMetaClass*> VEKListMetaClasses();

/// Every component factory registered, by name, oldest first under a name.
VEKSYSTEM_EXPORT std::vector<VEKComponentFactoryListing> VEKListComponentFactories();

/// Every implementation entered, by late type and interface, oldest first
/// under a pair.
VEKSYSTEM_EXPORT std::vector<VEKImplementationListing> VEKListImplementations();

/// Every catalog text registered, by catalog and key, oldest first under a
/// key.
VEKSYSTEM_EXPORT std::vector<VEKCatalogTextListing> VEKListCatalogTexts();

/// Where message catalogs are looked for, in the order they are tried: each
/// directory of VEK_MSGCATALOG_PATH (as it is now), then the directories
/// installed beside the platform library, then the folder msgcatalog beside
/// each plugin loaded with VEKLoadPlugin. The first file NAME.nls that can
/// be read answers for the catalog NAME.
struct VEKMsgCatalogDirectory {
  /// The directory, as given or as found beside the library.
  std::string path;
  /// True for a directory of VEK_MSGCATALOG_PATH, false for an installed
  /// one or a plugin's.
  bool fromVariable;
};

/// The catalog search path in force, in order.
VEKSYSTEM_EXPORT std::vector<VEKMsgCatalogDirectory> VEKListMsgCatalogDirectories();

#endif  // VEKSYSTEM_VEKREGISTRATIONLISTING_H
