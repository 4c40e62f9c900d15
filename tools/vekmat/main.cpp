// vekmat: inspects the materials framework from the command line.
//
// Every command is one row of kCommands, defined with the command itself:
// its name, synopsis, help and the function that runs it. The dispatcher
// answers --help for each, collects each report in memory and writes it at
// the end, checking that it reached standard output, so that a full disk or
// a closed pipe is a failure and not a silent loss.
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

// Each command's name, synopsis and help live with the command.
const VEKInspectorCommand* const kCommands[] = {
    &kVEKDomainsCommand,  &kVEKEnvCommand,   &kVEKClassesCommand,
    &kVEKServicesCommand, &kVEKCheckCommand, &kVEKCatalogsCommand,
};

std::string Usage() {
  std::string usage =
      "usage: vekmat <command> [options]\n"
      "       vekmat <command> --help\n"
      "       vekmat --version\n"
      "\n"
      "Commands:\n";
  for (const VEKInspectorCommand* command : kCommands)
    usage +=
        std::string("  ") + command->name + ' ' + command->synopsis + '\n' + command->description;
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

// The bare word "help" is left out on purpose: Run accepts it only in the command position, so
// "vekmat catalogs help" still passes it on as an argument.
bool IsHelp(const std::string& iArg) { return iArg == "--help" || iArg == "-h"; }

// Ends a command: its report, collected in memory, must reach standard
// output whole, and the user learns when text that was not UTF-8 had to be
// replaced in it.
int Finish(int iExitCode, const std::string& iReport) {
  // Library calls do not reset errno on success, so a value left over from the command would
  // otherwise be reported as the reason for a failed write.
  errno = 0;
  // With an element size of 1 the result is a byte count, so a short write shows up as a smaller
  // number. An empty report gives 0 == 0 and counts as written.
  const bool written = std::fwrite(iReport.data(), 1, iReport.size(), stdout) == iReport.size();
  // Saved before the flush, which may overwrite errno; the first failure is the one worth
  // reporting.
  int reason = errno;
  // fwrite may only have filled the stdio buffer, so a full disk or a closed pipe can first show
  // up here.
  const bool flushed = std::fflush(stdout) == 0;
  if (reason == 0) reason = errno;
  // The stream's error flag is sticky, so it also catches a failure that neither return value
  // showed. The reason may still be 0, and the message then leaves it out.
  if (!written || !flushed || std::ferror(stdout) != 0) {
    std::cerr << "vekmat: cannot write the report to standard output"
              << (reason != 0 ? std::string(": ") + std::strerror(reason) : std::string()) << '\n';
    // Only success is turned into failure; a command that already ended with a usage error or a
    // failure keeps its own status.
    return iExitCode == kVEKExitSuccess ? kVEKExitFailure : iExitCode;
  }
  // Read after the command has finished, so that the count covers its whole output. Replacements
  // give a notice but leave the exit status alone.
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
  for (const VEKInspectorCommand* command : kCommands) {
    if (name != command->name) continue;
    for (const std::string& arg : args) {
      if (arg == "--") break;  // what follows is an argument, whatever it says
      if (IsHelp(arg)) {
        oOut << command->Help();
        return kVEKExitSuccess;
      }
    }
    return command->run(args, oOut, std::cerr);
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
  // Runs whatever the status, so a report collected before a command failed is still printed. The
  // temporary string lives until Finish returns, which is as long as its reference is used.
  return Finish(exitCode, report.str());
}
