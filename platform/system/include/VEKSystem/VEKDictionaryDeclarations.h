/// @file
/// What the interface dictionary was told: one declaration per
/// VEKFillDictionary object still alive, in the order they were made, so
/// that tools can show which library contributes which implementation. The
/// list is written only when a library loads or unloads; reading it copies
/// it and is meant for inspection, not for every query.
///
/// Threading: safe from any thread, also while libraries load and unload.
#ifndef VEKSYSTEM_VEKDICTIONARYDECLARATIONS_H
#define VEKSYSTEM_VEKDICTIONARYDECLARATIONS_H

#include <string>
#include <vector>

#include <VEKSystem/VEKSystemExport.h>

class VEKMetaClass;

/// One implementation entered in the interface dictionary.
struct VEKDictionaryDeclaration {
  /// The implementing class's meta-class (owned by the platform).
  VEKMetaClass* implementation;
  /// The implemented interface's meta-class (owned by the platform).
  VEKMetaClass* interface;
  /// The late type the entry is filed under: the one a data extension
  /// names, else the implementing class's own name.
  std::string lateType;
};

/// A copy of the declarations in force, oldest first. A declaration leaves
/// the list when its VEKFillDictionary object is destroyed, with its
/// library.
VEKSYSTEM_EXPORT std::vector<VEKDictionaryDeclaration> VEKListDictionaryDeclarations();

#endif  // VEKSYSTEM_VEKDICTIONARYDECLARATIONS_H
