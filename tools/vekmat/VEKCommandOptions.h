// The options of one inspector command: flags that it accepts (such as
// --json), and what else it takes: any number of "--load PLUGIN" or
// "--load=PLUGIN", a "--timeout SECONDS" or "--timeout=SECONDS", and
// arguments (the plugins of `check`). "--" ends the options: what follows
// is an argument even when it starts with a dash.
//
// Threading: a value type; no shared state.
#ifndef TOOLS_VEKMAT_VEKCOMMANDOPTIONS_H
#define TOOLS_VEKMAT_VEKCOMMANDOPTIONS_H

#include <initializer_list>
#include <string>
#include <vector>

#include "VEKInspectorCommands.h"

/// The time limit of plugin work when --timeout is not given, in seconds.
constexpr int kVEKDefaultTimeoutSeconds = 10;
/// The longest time limit --timeout accepts, in seconds.
constexpr int kVEKLongestTimeoutSeconds = 3600;

/// The parsed options of a command line.
class VEKCommandOptions {
 public:
  /// What a command takes besides its flags.
  enum Takes : unsigned {
    kNothingElse = 0,
    kPlugins = 1,    ///< --load PLUGIN
    kTimeout = 2,    ///< --timeout SECONDS
    kArguments = 4,  ///< arguments that are no option
  };

  /// Parses iArgs, which may hold the flags iFlags and what iTakes says.
  /// Answers false on a usage error, with oError saying which: "unknown
  /// option 'X'", "unexpected argument 'X'", a --load without a path (or
  /// with an option in its place), a --timeout without a whole number of
  /// seconds from 1 to kVEKLongestTimeoutSeconds.
  bool Parse(const VEKCommandArgs& iArgs, std::initializer_list<const char*> iFlags,
             unsigned iTakes, std::string& oError);

  /// Answers whether the flag iFlag was given.
  bool Has(const std::string& iFlag) const;

  /// The plugins given with --load, in order.
  const std::vector<std::string>& Plugins() const { return _plugins; }

  /// The arguments, in order.
  const std::vector<std::string>& Arguments() const { return _arguments; }

  /// The time limit in seconds: --timeout's, else kVEKDefaultTimeoutSeconds.
  int TimeoutSeconds() const { return _timeoutSeconds; }

 private:
  bool TakeValue(const VEKCommandArgs& iArgs, std::size_t& ioAt, const std::string& iOption,
                 const std::string& iWhat, std::string& oValue, std::string& oError) const;

  std::vector<std::string> _flags;
  std::vector<std::string> _plugins;
  std::vector<std::string> _arguments;
  int _timeoutSeconds = kVEKDefaultTimeoutSeconds;
};

#endif  // TOOLS_VEKMAT_VEKCOMMANDOPTIONS_H
