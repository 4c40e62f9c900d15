// Checks that a file can be handed to dlopen without taking the process
// down: the dynamic loader maps every loadable segment straight from the
// file, and a segment that lies past the end of a truncated file faults
// (SIGBUS) on first touch instead of failing cleanly. The check reads the
// ELF header and the program header table and asks that the file be a
// shared object of this machine's word size and byte order whose every
// PT_LOAD segment lies inside it.
//
// Threading: stateless; safe from any thread.
#ifndef TOOLS_VEKMAT_VEKPLUGINFILE_H
#define TOOLS_VEKMAT_VEKPLUGINFILE_H

#include <string>

/// The structural check of a plugin file made before it is loaded.
class VEKPluginFile {
 public:
  /// Answers true when iPath is a regular file holding a well-formed ELF
  /// shared object header whose loadable segments all lie inside the file;
  /// otherwise false, with oError saying what is wrong (without the path).
  static bool Check(const std::string& iPath, std::string& oError);
};

#endif  // TOOLS_VEKMAT_VEKPLUGINFILE_H
