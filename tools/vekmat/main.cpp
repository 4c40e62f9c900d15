// vekmat: inspects the materials framework from the command line.
//
// Every command is one row of kCommands: its name, its options, its
// description and the function that runs it. The dispatcher answers --help
// for each, and after each checks that the report reached standard output,
// so that a full disk or a closed pipe is a failure and not a silent loss.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "VEKExamplePlugins.h"
#include "VEKInspectorCommands.h"
#include "VEKInstallLayout.h"
#include "VEKJsonWriter.h"

#if !defined(VEKMAT_VERSION) || !defined(VEKMAT_INSTALLED_PLUGIN_DIR)
#error "the version and the plugin directory must be given"
#endif

namespace {

struct Command {
  const char* name;
  const char* options;
  const char* description;  // lines indented by six blanks
  int (*run)(const VEKCommandArgs&, std::ostream&, std::ostream&);
};

const Command kCommands[] = {
    {"domains", "[--load PLUGIN]... [--json] [--wide]",
     "      Loads each PLUGIN (a shared library holding domain managers), then\n"
     "      prints the material domain registry: index, type, discipline, display\n"
     "      name, the KTA, core and covering flags and whether a knowledge type\n"
     "      was found. --wide adds the application feature, the PLMNew late type\n"
     "      and both navigation icons; --json prints one JSON array with every\n"
     "      field instead. --load=PLUGIN is the same as --load PLUGIN.\n",
     RunDomainsCommand},
    {"env", "[--json]",
     "      Registers the framework's environment variables and prints each in\n"
     "      registration order with its session value and whether it is\n"
     "      defined. --json prints one JSON array instead.\n",
     RunEnvCommand},
    {"classes", "[--json]",
     "      Prints what the library contributes to the platform once loaded:\n"
     "      every class it declares (name, framework, late type, base chain)\n"
     "      and every entry it makes in the interface dictionary. --json\n"
     "      prints one JSON object instead.\n",
     RunClassesCommand},
    {"services", "[--load PLUGIN]... [--json]",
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
     "      on it, as Class::Function). --load=PLUGIN is the same as --load PLUGIN.\n",
     RunServicesCommand},
};

std::string CommandHelp(const Command& iCommand) {
  return std::string("usage: vekmat ") + iCommand.name + ' ' + iCommand.options + "\n\n" +
         iCommand.description;
}

std::string Usage() {
  std::string usage =
      "usage: vekmat <command> [options]\n"
      "       vekmat <command> --help\n"
      "       vekmat --version\n"
      "\n"
      "Commands:\n";
  for (const Command& command : kCommands)
    usage += std::string("  ") + command.name + ' ' + command.options + '\n' + command.description;
  usage +=
      "  help, --help, -h\n"
      "      Prints this text.\n"
      "\n"
      "A PLUGIN is a path, or the name of an example plugin, which is looked up\n"
      "in the plugin directory installed beside vekmat (" VEKMAT_INSTALLED_PLUGIN_DIR "):\n" +
      VEKExamplePlugins::List() +
      "\n"
      "Message catalogs are read from the directories of VEK_MSGCATALOG_PATH,\n"
      "then from those installed beside the platform libraries\n"
      "(../share/VEKMatInterfaces/msgcatalog from their directory).\n"
      "\n"
      "Exit status: 0 on success, 1 on a failure (a plugin that cannot be\n"
      "loaded, a report that cannot be written), 2 on a usage error.\n";
  return usage;
}

bool IsHelp(const std::string& iArg) { return iArg == "--help" || iArg == "-h"; }

// Ends a command: the report must have reached standard output, and the user
// learns when text that was not UTF-8 had to be replaced in it.
int Finish(int iExitCode) {
  errno = 0;
  std::cout.flush();
  const int reason = errno;
  if (!std::cout || std::ferror(stdout) != 0) {
    std::cerr << "vekmat: cannot write the report to standard output"
              << (reason != 0 ? std::string(": ") + std::strerror(reason) : std::string()) << '\n';
    return iExitCode == kVEKExitSuccess ? kVEKExitFailure : iExitCode;
  }
  const std::size_t replaced = VEKJsonWriter::ReplacedSequences();
  if (replaced > 0) {
    std::cerr << "vekmat: " << replaced
              << " byte sequence(s) that were not valid UTF-8 were written as U+FFFD\n";
  }
  return iExitCode;
}

int Run(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << Usage();
    return kVEKExitUsage;
  }
  const std::string name = argv[1];
  const VEKCommandArgs args(argv + 2, argv + argc);
  if (name == "help" || IsHelp(name)) {
    std::cout << Usage();
    return kVEKExitSuccess;
  }
  if (name == "--version") {
    std::cout << "vekmat " << VEKMAT_VERSION << '\n';
    return kVEKExitSuccess;
  }
  for (const Command& command : kCommands) {
    if (name != command.name) continue;
    for (const std::string& arg : args) {
      if (IsHelp(arg)) {
        std::cout << CommandHelp(command);
        return kVEKExitSuccess;
      }
    }
    return command.run(args, std::cout, std::cerr);
  }
  std::cerr << "vekmat: unknown command '" << name << "'\n\n" << Usage();
  return kVEKExitUsage;
}

}  // namespace

int main(int argc, char** argv) { return Finish(Run(argc, argv)); }
