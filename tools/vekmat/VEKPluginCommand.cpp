/*
 * Settles all plugin paths in the calling process first, so a bad name ends the command before a
 * child is started. One closure, handed to VEKPluginChild, then loads the paths in the order given
 * and runs the work. It brackets each stage with BeginStep and EndStep, and Failure builds its
 * message from the step and plugins in the outcome. The report is written to oOut only when the
 * child finished.
 */
#include "VEKPluginCommand.h"

#include <iostream>

#include "VEKInspectorCommands.h"
#include "VEKPluginLoader.h"

int VEKPluginCommand::Run(const std::string& iCommand, const std::vector<std::string>& iPlugins,
                          int iTimeoutSeconds, const VEKPluginChild::Work& iWork,
                          std::ostream& oOut, std::ostream& oErr) {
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
  const VEKPluginChild::Outcome outcome = VEKPluginChild::Run(
      [&](std::ostream& oReport) {
        for (const std::string& path : paths) {
          VEKPluginChild::BeginStep("load", {path});
          std::string error;
          if (!VEKPluginLoader::Load(path, error)) {
            // This runs in the child, so the message goes straight to std::cerr: text put into an
            // in-memory oErr would stay in the child's copy of it.
            std::cerr << prefix << error << '\n';
            return kVEKExitFailure;
          }
          VEKPluginChild::EndStep();
        }
        VEKPluginChild::BeginStep("ask", paths);
        const int exitCode = iWork(oReport);
        VEKPluginChild::EndStep();
        return exitCode;
      },
      iTimeoutSeconds);
  if (outcome.end == VEKPluginChild::End::kFinished) {
    oOut << outcome.report;
    return outcome.exitCode;
  }
  oErr << prefix << Failure(outcome, iTimeoutSeconds) << '\n';
  return kVEKExitFailure;
}

std::string VEKPluginCommand::Failure(const VEKPluginChild::Outcome& iOutcome,
                                      int iTimeoutSeconds) {
  // The plugin wording needs both a step and its plugins; if either is empty, the message speaks
  // of the command as a whole.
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
      // Steps other than "load" and "unload" end here, among them the "ask" step of Run.
      return VEKPluginChild::Naming(iOutcome.plugins) +
             " failed while the command asked: " + iOutcome.reason;
    case VEKPluginChild::End::kNotRun:
      return "cannot run the plugin work in a child process: " + iOutcome.reason;
    case VEKPluginChild::End::kFinished:
      break;
  }
  return std::string();
}
