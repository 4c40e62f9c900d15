// The commands of the vekmat inspector. Each is defined in its own source,
// with its name, synopsis and help, which `vekmat --help`, `vekmat NAME
// --help` and its usage errors all take from there. Its function takes the
// arguments after its name, writes its report to oOut and its errors to oErr,
// and returns the process exit code. main.cpp lists the commands, handles
// --help for every one and checks after each that its report was written.
//
// Threading: the commands run on the inspector's main thread, one per process.
#ifndef TOOLS_VEKMAT_VEKINSPECTORCOMMANDS_H
#define TOOLS_VEKMAT_VEKINSPECTORCOMMANDS_H

#include <ostream>
#include <string>
#include <vector>

/// The arguments of a command, after its name.
using VEKCommandArgs = std::vector<std::string>;

/// Exit code of a command that did its work.
constexpr int kVEKExitSuccess = 0;
/// Exit code of a runtime failure: a plugin that cannot be loaded, a failed
/// write, a check that found an error.
constexpr int kVEKExitFailure = 1;
/// Exit code of a usage error: an unknown option, a missing argument.
constexpr int kVEKExitUsage = 2;

/// One command of the inspector.
struct VEKInspectorCommand {
  const char* name;
  const char* synopsis;     ///< what follows the name: options and arguments
  const char* description;  ///< lines indented by six blanks
  int (*run)(const VEKCommandArgs& iArgs, std::ostream& oOut, std::ostream& oErr);

  /// "usage: vekmat NAME SYNOPSIS\n".
  std::string Usage() const;
  /// What `vekmat NAME --help` prints: the usage line and the description.
  std::string Help() const;
  /// Writes "vekmat NAME: iError" and the usage line to oErr; gives
  /// kVEKExitUsage.
  int UsageError(std::ostream& oErr, const std::string& iError) const;
};

extern const VEKInspectorCommand kVEKDomainsCommand;
extern const VEKInspectorCommand kVEKEnvCommand;
extern const VEKInspectorCommand kVEKClassesCommand;
extern const VEKInspectorCommand kVEKServicesCommand;
extern const VEKInspectorCommand kVEKCheckCommand;
extern const VEKInspectorCommand kVEKCatalogsCommand;

#endif  // TOOLS_VEKMAT_VEKINSPECTORCOMMANDS_H
