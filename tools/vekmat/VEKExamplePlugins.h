// The example plugins shipped with the framework, known to the inspector by
// short names (`--load sample`) and looked up in the plugin directories of
// the tree it belongs to.
//
// Threading: stateless; safe from any thread.
#ifndef TOOLS_VEKMAT_VEKEXAMPLEPLUGINS_H
#define TOOLS_VEKMAT_VEKEXAMPLEPLUGINS_H

#include <string>

/// Short names of the example plugins.
class VEKExamplePlugins {
 public:
  /// Answers whether iName is the short name of an example plugin.
  static bool IsExample(const std::string& iName);

  /// The path of the example plugin called iName in the first plugin
  /// directory that holds it; empty when iName is no example or none holds
  /// it, with oWhere listing the directories looked in.
  static std::string Find(const std::string& iName, std::string& oWhere);

  /// The short names, comma-separated, for messages.
  static std::string Names();

  /// The short names and what they load, one per line, for the help text.
  static std::string List();
};

#endif  // TOOLS_VEKMAT_VEKEXAMPLEPLUGINS_H
