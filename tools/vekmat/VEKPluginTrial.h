// Loads a plugin once in a child process before the inspector loads it into
// its own: a plugin whose static initialisation crashes, throws or exits
// then ends the child, and the inspector reports it instead of dying. The
// child's standard output goes to /dev/null, so that nothing it writes can
// mix into the report; its standard error is the inspector's, so that what
// the plugin says about its failure reaches the user. An exception that
// leaves the plugin's initialisation cannot be caught around dlopen (it ends
// in std::terminate), so the child's terminate handler reports it.
//
// Threading: forks; call it only while the process has a single thread.
#ifndef TOOLS_VEKMAT_VEKPLUGINTRIAL_H
#define TOOLS_VEKMAT_VEKPLUGINTRIAL_H

#include <string>

/// A trial load of a plugin in a child process.
class VEKPluginTrial {
 public:
  /// How the trial went.
  enum class Outcome {
    kLoaded,   ///< dlopen succeeded in the child
    kRefused,  ///< dlopen answered an error in the child (oReason has dlerror's text)
    kFailed,   ///< the child crashed, threw or exited while loading (oReason says how)
    kNotRun,   ///< no child could be started (oReason says why)
  };

  /// Loads iPath with dlopen(RTLD_NOW | RTLD_LOCAL) in a child process and
  /// waits for it. oReason is set for every outcome but kLoaded.
  static Outcome Run(const std::string& iPath, std::string& oReason);
};

#endif  // TOOLS_VEKMAT_VEKPLUGINTRIAL_H
