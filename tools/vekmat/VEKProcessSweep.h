// Finds and ends the processes a plugin started: those in the process group
// of the inspector's child and those that descend from a given process
// (through the parent links of /proc, which catch a daemon that left the
// group for a session of its own once the process that adopts orphans is an
// ancestor of it; see PR_SET_CHILD_SUBREAPER).
//
// Threading: reads /proc and sends signals; call it from one thread.
#ifndef TOOLS_VEKMAT_VEKPROCESSSWEEP_H
#define TOOLS_VEKMAT_VEKPROCESSSWEEP_H

#include <sys/types.h>

#include <string>
#include <vector>

/// The processes left by a plugin, found and ended.
class VEKProcessSweep {
 public:
  /// Processes still running (zombies excluded) in the group iGroup or
  /// descending from iAncestor, other than iAncestor and the group's leader.
  static std::vector<pid_t> Find(pid_t iAncestor, pid_t iGroup);

  /// Ends with SIGKILL the group iGroup and every process Find gives, again
  /// until none is left or about a second passed; reaps those that became
  /// children of the calling process. Answers "pid N (NAME)" for each process
  /// found on the first pass.
  static std::vector<std::string> EndAll(pid_t iAncestor, pid_t iGroup);

  /// "left 1 process running, now ended: pid 12 (sleep)", or with "2
  /// processes" and each one, for the messages.
  static std::string Left(const std::vector<std::string>& iProcesses);
};

#endif  // TOOLS_VEKMAT_VEKPROCESSSWEEP_H
