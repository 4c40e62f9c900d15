// The commands of the vekmat inspector. Each takes the arguments after its
// name, writes its report to oOut and its errors to oErr, and returns the
// process exit code.
#ifndef TOOLS_VEKMAT_VEKINSPECTORCOMMANDS_H
#define TOOLS_VEKMAT_VEKINSPECTORCOMMANDS_H

#include <ostream>
#include <string>
#include <vector>

using VEKCommandArgs = std::vector<std::string>;

// vekmat domains [--load PLUGIN]... [--json]
int RunDomainsCommand(const VEKCommandArgs& iArgs, std::ostream& oOut, std::ostream& oErr);
// vekmat env [--json]
int RunEnvCommand(const VEKCommandArgs& iArgs, std::ostream& oOut, std::ostream& oErr);
// vekmat services [--load PLUGIN]... [--json]
int RunServicesCommand(const VEKCommandArgs& iArgs, std::ostream& oOut, std::ostream& oErr);

#endif  // TOOLS_VEKMAT_VEKINSPECTORCOMMANDS_H
