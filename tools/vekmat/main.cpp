// vekmat: inspects the materials framework from the command line.
//
// Every command is one row of kCommands: its name, its options, its
// description and the function that runs it. The dispatcher answers --help
// for each, collects each report in memory and writes it at the end, checking
// that it reached standard output, so that a full disk or a closed pipe is a
// failure and not a silent loss.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>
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
    {"domains", "[--load PLUGIN]... [--json] [--wide] [--timeout SECONDS]",
     "      Loads each PLUGIN (a shared library holding domain managers), then\n"
     "      prints the material domain registry: index, type, discipline, display\n"
     "      name, the KTA, core and covering flags and whether a knowledge type\n"
     "      was found. --wide adds the application feature, the PLMNew late type\n"
     "      and both navigation icons; --json prints one JSON array with every\n"
     "      field instead. --load=PLUGIN is the same as --load PLUGIN. A domain\n"
     "      manager a PLUGIN registers that the registry did not use is named on\n"
     "      stderr with why (a late type it never asks for, a registration hidden\n"
     "      by a later one, an object that does not answer).\n",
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
    {"services", "[--load PLUGIN]... [--json] [--timeout SECONDS]",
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
    {"check", "PLUGIN... [--json] [--strict] [--timeout SECONDS]",
     "      Checks each PLUGIN before it ships: loads it, lists what it registers\n"
     "      (classes, dictionary entries, component factories, late-type\n"
     "      implementations, catalog texts, knowledge types, subscriptions), makes\n"
     "      and asks each of them, releases everything and unloads it. Errors (exit\n"
     "      status 1): a class name declared differently elsewhere, a load that\n"
     "      crashes, throws, exits or does not finish in time, a component or\n"
     "      implementation that cannot be made or does not answer its interface,\n"
     "      a framework component or late type that does not answer the\n"
     "      interface the material tools ask it for, a domain manager for a late\n"
     "      type the registry never asks for, a registration whose objects leak\n"
     "      (errors that follow from a leak say so), registrations left after\n"
     "      dlclose, a plugin still mapped after dlclose with none of its objects\n"
     "      alive, processes it left running, and a crash or hang while a\n"
     "      registration was made or asked (named). Warnings: a component or late\n"
     "      type nothing in the framework asks for (with the nearest known name),\n"
     "      a manager whose integration information fails or gives an empty\n"
     "      type, a manager whose message catalog or key is missing, an\n"
     "      implementation that shadows an earlier one, a plugin that registers\n"
     "      nothing. --strict makes a warning fail the check too (exit status 1).\n"
     "      --json prints one JSON object instead: \"plugins\"\n"
     "      (one object per PLUGIN with \"plugin\" (its path), \"classes\" (with\n"
     "      \"name\", \"framework\", \"lateType\", \"baseChain\"), \"dictionaryEntries\"\n"
     "      (\"lateType\", \"interface\", \"implementation\"), \"componentFactories\"\n"
     "      (\"name\"), \"implementations\" (\"lateType\", \"interface\"),\n"
     "      \"catalogTexts\" (\"catalog\", \"key\", \"text\"), \"knowledgeTypes\"\n"
     "      (\"name\", \"typeName\"), \"subscriptions\" (\"notificationClass\"),\n"
     "      \"errors\" and \"warnings\" (texts)), \"errorCount\" and\n"
     "      \"warningCount\". Each error and warning, its cause and its fix: the\n"
     "      troubleshooting page of the documentation.\n",
     RunCheckCommand},
    {"catalogs", "[NAME] [--json]",
     "      Prints the message catalog search path in order (each directory of\n"
     "      VEK_MSGCATALOG_PATH, then those installed beside the platform\n"
     "      libraries, then the folder msgcatalog beside each plugin loaded with\n"
     "      VEKLoadPlugin), for each catalog the file that answers and the copies it\n"
     "      shadows, and each file's problems as FILE:LINE: a line that is not\n"
     "      key = \"text\";, an unterminated text, a duplicate key (the first\n"
     "      wins), invalid UTF-8, a byte-order mark, a file over the reader's\n"
     "      size cap or not a regular file. With NAME, only that catalog, with\n"
     "      its keys and texts; for VEKMDI, the keys of the built-in domains it\n"
     "      lacks. Exit status 1 when a catalog has a problem. --json prints one\n"
     "      JSON object instead: \"searchPath\" (objects with \"directory\" and\n"
     "      \"from\": \"VEK_MSGCATALOG_PATH\" or \"installed\"), \"catalogs\"\n"
     "      (objects with \"name\", \"file\" (empty when none is readable),\n"
     "      \"shadows\", \"problems\" (objects with \"file\", \"line\" (0 for\n"
     "      the whole file) and \"problem\") and, with NAME, \"texts\" (objects\n"
     "      with \"key\" and \"text\")).\n",
     RunCatalogsCommand},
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
      "Plugins are loaded, and asked, in a child process, once: a plugin that\n"
      "crashes or hangs there is reported, and each step (loading a plugin,\n"
      "asking it) must end within --timeout SECONDS (default 10), the whole\n"
      "work within that many seconds per step and one more. The child runs in\n"
      "a process group of its own; processes a plugin starts are ended with\n"
      "it, and those still running when the work is over are named.\n"
      "\n"
      "Exit status: 0 on success, 1 on a failure (a plugin that cannot be\n"
      "loaded, a report that cannot be written, a check that found an error),\n"
      "2 on a usage error.\n";
  return usage;
}

bool IsHelp(const std::string& iArg) { return iArg == "--help" || iArg == "-h"; }

// Ends a command: its report, collected in memory, must reach standard
// output whole, and the user learns when text that was not UTF-8 had to be
// replaced in it.
int Finish(int iExitCode, const std::string& iReport) {
  errno = 0;
  const bool written = std::fwrite(iReport.data(), 1, iReport.size(), stdout) == iReport.size();
  int reason = errno;
  const bool flushed = std::fflush(stdout) == 0;
  if (reason == 0) reason = errno;
  if (!written || !flushed || std::ferror(stdout) != 0) {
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

int Run(int argc, char** argv, std::ostream& oOut) {
  if (argc < 2) {
    std::cerr << Usage();
    return kVEKExitUsage;
  }
  const std::string name = argv[1];
  const VEKCommandArgs args(argv + 2, argv + argc);
  if (name == "help" || IsHelp(name) || name == "--version") {
    if (!args.empty()) {
      std::cerr << "vekmat: unexpected argument '" << args.front() << "'\n\n" << Usage();
      return kVEKExitUsage;
    }
    if (name == "--version") {
      oOut << "vekmat " << VEKMAT_VERSION << '\n';
    } else {
      oOut << Usage();
    }
    return kVEKExitSuccess;
  }
  for (const Command& command : kCommands) {
    if (name != command.name) continue;
    for (const std::string& arg : args) {
      if (arg == "--") break;  // what follows is an argument, whatever it says
      if (IsHelp(arg)) {
        oOut << CommandHelp(command);
        return kVEKExitSuccess;
      }
    }
    return command.run(args, oOut, std::cerr);
  }
  const bool option = name.size() > 1 && name[0] == '-';
  std::cerr << "vekmat: unknown " << (option ? "option" : "command") << " '" << name << "'\n\n"
            << Usage();
  return kVEKExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
  std::ostringstream report;
  const int exitCode = Run(argc, argv, report);
  return Finish(exitCode, report.str());
}
