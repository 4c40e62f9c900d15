// Runs the plugin work of a command in a child process, once, with a time
// limit: a plugin whose start-up code or whose answers crash, throw, end the
// process or hang then end the child, and the inspector reports it instead
// of dying or waiting for ever. The child tells the parent which step it is
// in (loading, asking or unloading which plugins) over a pipe, sends its
// records and its report there, and the parent prints what it reports.
//
// The child's standard output goes to /dev/null, so that nothing a plugin
// writes can mix into the report; its standard error is the inspector's, so
// that what a plugin says about its failure reaches the user. An exception
// that leaves a plugin's initialisation cannot be caught around dlopen (it
// ends in std::terminate), so the child's terminate handler reports it; a
// fatal error of the platform (such as a second, different declaration of a
// class name) is reported by the child's fatal-error handler.
//
// Threading: forks; call Run only while the process has a single thread.
// The child's functions are called from the child's main thread.
#ifndef TOOLS_VEKMAT_VEKPLUGINCHILD_H
#define TOOLS_VEKMAT_VEKPLUGINCHILD_H

#include <functional>
#include <ostream>
#include <string>
#include <vector>

/// A command's plugin work in a child process.
class VEKPluginChild {
 public:
  /// How the child ended.
  enum class End {
    kFinished,  ///< it did its work and sent its report; exitCode is its exit code
    kFailed,    ///< it crashed, threw or exited before sending its report (reason says how)
    kTimedOut,  ///< a step did not end within the time limit; the child was killed
    kNotRun,    ///< no child could be started (reason says why)
  };

  /// What the parent learnt from the child.
  struct Outcome {
    End end = End::kNotRun;
    int exitCode = 0;
    std::string report;
    /// The records the child sent, in order, each with the step it was in.
    struct Record {
      std::vector<std::string> plugins;
      std::vector<std::string> fields;
    };
    std::vector<Record> records;
    /// The step the child was in when it ended ("" when none) and its plugins.
    std::string step;
    std::vector<std::string> plugins;
    std::string reason;
  };

  /// The work: runs in the child, writes its report to oReport and answers
  /// the exit code.
  using Work = std::function<int(std::ostream& oReport)>;

  /// Runs iWork in a child and waits for it: each step, and the work between
  /// steps, must end within iTimeoutSeconds, or the child is killed.
  static Outcome Run(const Work& iWork, int iTimeoutSeconds);

  /// In the child: the work now loads ("load"), asks ("ask") or unloads
  /// ("unload") iPlugins; the time limit starts again.
  static void BeginStep(const std::string& iStep, const std::vector<std::string>& iPlugins);
  /// In the child: the step is over.
  static void EndStep();
  /// In the child: sends one record for the parent (fields of any bytes).
  static void Record(const std::vector<std::string>& iFields);

  /// "plugin 'P'" or "plugins 'P', 'Q'", for the messages.
  static std::string Naming(const std::vector<std::string>& iPlugins);
};

#endif  // TOOLS_VEKMAT_VEKPLUGINCHILD_H
