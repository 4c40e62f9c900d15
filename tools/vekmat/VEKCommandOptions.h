// The options of one inspector command: flags that it accepts (such as
// --json) and, for the commands that load plugins, any number of
// "--load PLUGIN" or "--load=PLUGIN".
//
// Threading: a value type; no shared state.
#ifndef TOOLS_VEKMAT_VEKCOMMANDOPTIONS_H
#define TOOLS_VEKMAT_VEKCOMMANDOPTIONS_H

#include <initializer_list>
#include <string>
#include <vector>

#include "VEKInspectorCommands.h"

/// The parsed options of a command line.
class VEKCommandOptions {
 public:
  /// Parses iArgs, which may hold the flags iFlags and, when iTakesPlugins,
  /// --load options. Answers false on a usage error (an unknown option, a
  /// --load without a path or with an empty one), with oError saying which.
  bool Parse(const VEKCommandArgs& iArgs, std::initializer_list<const char*> iFlags,
             bool iTakesPlugins, std::string& oError);

  /// Answers whether the flag iFlag was given.
  bool Has(const std::string& iFlag) const;

  /// The plugins given with --load, in order.
  const std::vector<std::string>& Plugins() const { return _plugins; }

 private:
  std::vector<std::string> _flags;
  std::vector<std::string> _plugins;
};

#endif  // TOOLS_VEKMAT_VEKCOMMANDOPTIONS_H
