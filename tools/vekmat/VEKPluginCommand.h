// The frame of a command that loads plugins (domains, services): resolves
// the plugins in the inspector's process without loading them, then loads
// them and does the command's work in one child (VEKPluginChild), and
// prints what the child reports, or why it has none.
//
// Threading: forks; call it from the inspector's main thread only.
#ifndef TOOLS_VEKMAT_VEKPLUGINCOMMAND_H
#define TOOLS_VEKMAT_VEKPLUGINCOMMAND_H

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "VEKPluginChild.h"

/// Runs a command's work after loading its plugins, in a child.
class VEKPluginCommand {
 public:
  /// In the child: called after the plugin iPath was loaded.
  using Loaded = std::function<void(const std::string& iPath)>;

  /// Loads iPlugins (as given with --load) in a child and runs iWork there,
  /// each step within iTimeoutSeconds; iLoaded, when given, after each load.
  /// Writes the child's report to oOut and errors, prefixed "vekmat
  /// COMMAND: ", to oErr; answers the exit code. Processes a plugin left
  /// running are ended and named on oErr, and make the exit code 1; the
  /// report is still written.
  static int Run(const std::string& iCommand, const std::vector<std::string>& iPlugins,
                 int iTimeoutSeconds, const VEKPluginChild::Work& iWork, std::ostream& oOut,
                 std::ostream& oErr, const Loaded& iLoaded = {});

  /// The message for a child that ended without its report, without prefix.
  static std::string Failure(const VEKPluginChild::Outcome& iOutcome, int iTimeoutSeconds);
};

#endif  // TOOLS_VEKMAT_VEKPLUGINCOMMAND_H
