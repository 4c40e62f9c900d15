// vekmat: inspects the materials framework from the command line.
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <unistd.h>

#include "VEKInspectorCommands.h"

namespace {

const char kUsage[] =
    "usage: vekmat <command> [options]\n"
    "\n"
    "Commands:\n"
    "  domains [--load PLUGIN]... [--json]\n"
    "      Loads each PLUGIN (a shared library holding domain managers), then\n"
    "      prints the material domain registry: index, type, discipline,\n"
    "      application feature, PLMNew late type, the KTA, core and covering\n"
    "      flags, both navigation icons, the display name and whether a\n"
    "      knowledge type was found. --json prints one JSON array instead.\n"
    "  env [--json]\n"
    "      Registers the framework's environment variables and prints each in\n"
    "      registration order with its session value and whether it is\n"
    "      defined. --json prints one JSON array instead.\n"
    "  services [--load PLUGIN]... [--json]\n"
    "      Loads each PLUGIN (a shared library providing material services),\n"
    "      then makes each component and late type that the material tools\n"
    "      (VEKMaterialProtectedTools, VEKMaterialTools) reach, asks it for\n"
    "      the framework's service interfaces and releases it. Prints one row\n"
    "      per service. --json prints one JSON array instead, one object per\n"
    "      service with the keys: \"name\" (component name or late type),\n"
    "      \"kind\" (\"component\" or \"lateType\"), \"present\" (true when it\n"
    "      can be made in this process), \"asks\" (the interfaces the tools\n"
    "      ask it for), \"answers\" (the service interfaces it answers; empty\n"
    "      when absent) and \"functions\" (the tools' functions that depend\n"
    "      on it, as Class::Function).\n"
    "  help, --help, -h\n"
    "      Prints this text.\n"
    "\n"
    "Message catalogs are read from VEK_MSGCATALOG_PATH; when it is unset,\n"
    "from the catalogs installed beside vekmat (../share/VEKMatInterfaces/msgcatalog).\n";

// Points the platform at the catalogs shipped beside the executable unless
// the user chose a search path.
void UseShippedCatalogs() {
  if (std::getenv("VEK_MSGCATALOG_PATH") != nullptr) return;
  char exe[4096];
  const ssize_t length = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (length <= 0) return;
  std::string path(exe, static_cast<std::size_t>(length));
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return;
  path.resize(slash);
  path += "/../share/VEKMatInterfaces/msgcatalog";
  setenv("VEK_MSGCATALOG_PATH", path.c_str(), 0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << kUsage;
    return 2;
  }
  const std::string command = argv[1];
  const VEKCommandArgs args(argv + 2, argv + argc);
  if (command == "help" || command == "--help" || command == "-h") {
    std::cout << kUsage;
    return 0;
  }
  UseShippedCatalogs();
  if (command == "domains") return RunDomainsCommand(args, std::cout, std::cerr);
  if (command == "env") return RunEnvCommand(args, std::cout, std::cerr);
  if (command == "services") return RunServicesCommand(args, std::cout, std::cerr);
  std::cerr << "vekmat: unknown command '" << command << "'\n\n" << kUsage;
  return 2;
}
