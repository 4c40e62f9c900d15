#include "VEKInspectorCommands.h"

int RunEnvCommand(const VEKCommandArgs&, std::ostream&, std::ostream& oErr) {
  oErr << "vekmat env: not built yet\n";
  return 1;
}
