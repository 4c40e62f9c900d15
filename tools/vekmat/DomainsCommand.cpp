#include "VEKInspectorCommands.h"

int RunDomainsCommand(const VEKCommandArgs&, std::ostream&, std::ostream& oErr) {
  oErr << "vekmat domains: not built yet\n";
  return 1;
}
