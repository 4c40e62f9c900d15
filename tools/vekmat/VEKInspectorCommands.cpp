/*
 * Builds the help and usage-error texts of a command from its fields, with Usage supplying the
 * line both share.
 */
#include "VEKInspectorCommands.h"

std::string VEKInspectorCommand::Usage() const {
  return std::string("usage: vekmat ") + name + ' ' + synopsis + '\n';
}

std::string VEKInspectorCommand::Help() const { return Usage() + '\n' + description; }

int VEKInspectorCommand::UsageError(std::ostream& oErr, const std::string& iError) const {
  oErr << "vekmat " << name << ": " << iError << '\n' << Usage();
  return kVEKExitUsage;
}
