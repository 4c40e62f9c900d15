/*
 * Checks every plugin name in the parent, so a wrong one ends the command before any process is
 * forked. The function given to VEKPluginChild::Run then works in the child: it loads the plugins
 * in the given order, runs the work once all are loaded, and sweeps for left processes before each
 * of these steps ends. The parent turns the outcome into the report or a message, and into the
 * exit code.
 */
#include "VEKPluginCommand.h"

#include <iostream>

#include "VEKInspectorCommands.h"
#include "VEKPluginLoader.h"
#include "VEKProcessSweep.h"

namespace {

// In the child: ends the processes that iPlugins left running and says so;
// answers whether there were any.
bool ReportLeftProcesses(const std::string& iPrefix, const std::vector<std::string>& iPlugins) {
  const std::vector<std::string> left = VEKPluginChild::EndLeftProcesses();
  if (left.empty()) return false;
  std::cerr << iPrefix << VEKPluginChild::Naming(iPlugins) << ' ' << VEKProcessSweep::Left(left)
            << '\n';
  return true;
}

}  // namespace

int VEKPluginCommand::Run(const std::string& iCommand, const std::vector<std::string>& iPlugins,
                          int iTimeoutSeconds, const VEKPluginChild::Work& iWork,
                          std::ostream& oOut, std::ostream& oErr, const Loaded& iLoaded) {
  const std::string prefix = "vekmat " + iCommand + ": ";
  std::vector<std::string> paths;
  for (const std::string& plugin : iPlugins) {
    std::string path, error;
    if (!VEKPluginLoader::Resolve(plugin, path, error)) {
      oErr << prefix << error << '\n';
      return kVEKExitFailure;
    }
    paths.push_back(path);
  }
  // The step count is one load per plugin plus the ask: two plugins give 3, so the whole work may
  // take at most 3 + 1 times iTimeoutSeconds.
  const VEKPluginChild::Outcome outcome = VEKPluginChild::Run(
      [&](std::ostream& oReport) {
        bool leftProcesses = false;
        for (const std::string& path : paths) {
          VEKPluginChild::BeginStep("load", {path});
          std::string error;
          if (!VEKPluginLoader::Load(path, error)) {
            std::cerr << prefix << error << '\n';
            // A refused load is an ordinary end of the work: the reason is already on standard
            // error, and the parent gets an empty report with this exit code.
            return kVEKExitFailure;
          }
          if (iLoaded) iLoaded(path);
          // The call stands left of ||, so the sweep runs for this plugin even when an earlier one
          // already set the flag.
          leftProcesses = ReportLeftProcesses(prefix, {path}) || leftProcesses;
          VEKPluginChild::EndStep();
        }
        VEKPluginChild::BeginStep("ask", paths);
        int exitCode = iWork(oReport);
        leftProcesses = ReportLeftProcesses(prefix, paths) || leftProcesses;
        VEKPluginChild::EndStep();
        // Only a success is changed; a failure code of the work itself is kept.
        if (leftProcesses && exitCode == kVEKExitSuccess) exitCode = kVEKExitFailure;
        return exitCode;
      },
      iTimeoutSeconds, static_cast<int>(paths.size()) + 1);
  int exitCode = kVEKExitFailure;
  if (outcome.end == VEKPluginChild::End::kFinished) {
    oOut << outcome.report;
    exitCode = outcome.exitCode;
  } else {
    oErr << prefix << Failure(outcome, iTimeoutSeconds) << '\n';
  }
  // Applies to a finished child too: the report is already written by then, and the failure code
  // replaces whatever the work answered.
  if (!outcome.leftProcesses.empty()) {
    oErr << prefix
         << (outcome.plugins.empty() ? std::string("the command")
                                     : VEKPluginChild::Naming(outcome.plugins))
         << ' ' << VEKProcessSweep::Left(outcome.leftProcesses) << '\n';
    exitCode = kVEKExitFailure;
  }
  return exitCode;
}

std::string VEKPluginCommand::Failure(const VEKPluginChild::Outcome& iOutcome,
                                      int iTimeoutSeconds) {
  // Between steps, or in an ask without plugins, there is nobody to name, so the messages speak of
  // the command.
  const bool named = !iOutcome.step.empty() && !iOutcome.plugins.empty();
  switch (iOutcome.end) {
    case VEKPluginChild::End::kTimedOut:
      return (named ? VEKPluginChild::Naming(iOutcome.plugins) : std::string("the command")) +
             " did not answer within " + std::to_string(iTimeoutSeconds) + " s";
    case VEKPluginChild::End::kFailed:
      if (!named) return "the command failed: " + iOutcome.reason;
      if (iOutcome.step == "load")
        return VEKPluginChild::Naming(iOutcome.plugins) +
               " failed while loading: " + iOutcome.reason;
      if (iOutcome.step == "unload")
        return VEKPluginChild::Naming(iOutcome.plugins) +
               " failed while unloading: " + iOutcome.reason;
      return VEKPluginChild::Naming(iOutcome.plugins) +
             " failed while the command asked: " + iOutcome.reason;
    case VEKPluginChild::End::kNotRun:
      return "cannot run the plugin work in a child process: " + iOutcome.reason;
    case VEKPluginChild::End::kFinished:
      break;
  }
  return std::string();
}
