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
// The child runs in a process group of its own. Whichever way it ends (its
// report sent, a crash, the time limit, the inspector interrupted), the whole
// group is ended with it, and so is any process descending from it that left
// the group: the plugins' processes never outlive the command, and the ones
// still running when the work was over are named in the outcome.
//
// The time limit holds whatever a plugin does with the child's descriptors:
// bytes it writes into the pipe that are no message end the child as a
// failure, and after the pipe closed the child's end is waited for within
// the same limit.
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
    /// The processes of the child's (other than itself) still running when
    /// its work was over, as "pid N (NAME)"; they were ended.
    std::vector<std::string> leftProcesses;
  };

  /// The work: runs in the child, writes its report to oReport and answers
  /// the exit code.
  using Work = std::function<int(std::ostream& oReport)>;

  /// Runs iWork in a child and waits for it: each step, and the work between
  /// steps, must end within iTimeoutSeconds, and the whole work, of at most
  /// iSteps steps, within iSteps + 1 times that, or the child is killed.
  static Outcome Run(const Work& iWork, int iTimeoutSeconds, int iSteps);

  /// In the child: the work now loads ("load"), asks ("ask") or unloads
  /// ("unload") iPlugins; the time limit starts again.
  static void BeginStep(const std::string& iStep, const std::vector<std::string>& iPlugins);
  /// In the child: the step is over.
  static void EndStep();
  /// In the child: sends one record for the parent (fields of any bytes).
  static void Record(const std::vector<std::string>& iFields);

  /// In the child: ends the processes that the work started and left
  /// running (in the child's group, or descending from it); answers
  /// "pid N (NAME)" for each.
  static std::vector<std::string> EndLeftProcesses();

  /// "plugin 'P'" or "plugins 'P', 'Q'", for the messages.
  static std::string Naming(const std::vector<std::string>& iPlugins);
};

#endif  // TOOLS_VEKMAT_VEKPLUGINCHILD_H
