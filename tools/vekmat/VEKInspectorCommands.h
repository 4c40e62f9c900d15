// The commands of the vekmat inspector. Each takes the arguments after its
// name, writes its report to oOut and its errors to oErr, and returns the
// process exit code. main.cpp lists them in its command table, handles
// --help for every command and checks after each that its report was
// written.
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

/// vekmat domains [--load PLUGIN]... [--json] [--wide] [--timeout SECONDS]
int RunDomainsCommand(const VEKCommandArgs& iArgs, std::ostream& oOut, std::ostream& oErr);
/// vekmat env [--json]
int RunEnvCommand(const VEKCommandArgs& iArgs, std::ostream& oOut, std::ostream& oErr);
/// vekmat classes [--json]
int RunClassesCommand(const VEKCommandArgs& iArgs, std::ostream& oOut, std::ostream& oErr);
/// vekmat services [--load PLUGIN]... [--json] [--timeout SECONDS]
int RunServicesCommand(const VEKCommandArgs& iArgs, std::ostream& oOut, std::ostream& oErr);
/// vekmat catalogs [NAME] [--json]
int RunCatalogsCommand(const VEKCommandArgs& iArgs, std::ostream& oOut, std::ostream& oErr);
/// vekmat check PLUGIN... [--json] [--timeout SECONDS]
int RunCheckCommand(const VEKCommandArgs& iArgs, std::ostream& oOut, std::ostream& oErr);

#endif  // TOOLS_VEKMAT_VEKINSPECTORCOMMANDS_H
