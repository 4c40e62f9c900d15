/*
 * Sorts the arguments of one command into flags, plugin paths, a time limit and plain arguments.
 * Parse walks the list once from left to right; for an option with a value it hands its index to
 * TakeValue, which may move it on by one. The first item that does not fit stops the walk with a
 * message, so the getters give a full result only after Parse has answered true.
 */
#include "VEKCommandOptions.h"

#include <algorithm>

namespace {

const char kLoadOption[] = "--load";
const char kTimeoutOption[] = "--timeout";
const char kEndOfOptions[] = "--";

// A lone "-" is an argument, while "--" passes this test, so Parse has to look for it first.
bool IsOption(const std::string& iArg) { return iArg.size() > 1 && iArg[0] == '-'; }

// The whole number of seconds iText gives, or 0 when it gives none in range.
int Seconds(const std::string& iText) {
  // Four characters at most keep the sum at 9999 or below, so it cannot overflow: "3600" gives
  // 3600, while "3601", "1.5" and "+5" give 0.
  if (iText.empty() || iText.size() > 4) return 0;
  int seconds = 0;
  for (const char c : iText) {
    if (c < '0' || c > '9') return 0;
    seconds = seconds * 10 + (c - '0');
  }
  return seconds <= kVEKLongestTimeoutSeconds ? seconds : 0;
}

}  // namespace

// The value of iOption: the rest of "--option=VALUE", or the next argument,
// which must not be an option (a forgotten value would take the next flag).
bool VEKCommandOptions::TakeValue(const VEKCommandArgs& iArgs, std::size_t& ioAt,
                                  const std::string& iOption, const std::string& iWhat,
                                  std::string& oValue, std::string& oError) const {
  const std::string& arg = iArgs[ioAt];
  // Parse has matched arg as iOption alone or followed by '=', so a longer arg has the second
  // form: in "--load=a.so" the value starts at index 7.
  if (arg.size() > iOption.size()) {
    oValue = arg.substr(iOption.size() + 1);
    return true;
  }
  if (ioAt + 1 == iArgs.size()) {
    oError = iOption + " needs " + iWhat;
    return false;
  }
  const std::string& next = iArgs[ioAt + 1];
  if (IsOption(next)) {
    oError = iOption + " needs " + iWhat + ", not the option '" + next + "'";
    return false;
  }
  oValue = next;
  // Steps onto the value, so that the loop in Parse does not read it again as an argument.
  ++ioAt;
  return true;
}

bool VEKCommandOptions::Parse(const VEKCommandArgs& iArgs,
                              std::initializer_list<const char*> iFlags, unsigned iTakes,
                              std::string& oError) {
  _flags.clear();
  _plugins.clear();
  _arguments.clear();
  _timeoutSeconds = kVEKDefaultTimeoutSeconds;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < iArgs.size(); ++i) {
    const std::string& arg = iArgs[i];
    // Only the first "--" ends the options; a second one is an argument.
    if (!optionsEnded && arg == kEndOfOptions) {
      optionsEnded = true;
      continue;
    }
    if (optionsEnded || !IsOption(arg)) {
      if ((iTakes & kArguments) == 0) {
        oError = "unexpected argument '" + arg + "'";
        return false;
      }
      _arguments.push_back(arg);
      continue;
    }
    const bool isFlag = std::find_if(iFlags.begin(), iFlags.end(), [&](const char* iFlag) {
                          return arg == iFlag;
                        }) != iFlags.end();
    if (isFlag) {
      _flags.push_back(arg);
      continue;
    }
    const auto is = [&](const std::string& iOption) {
      // The '=' is part of the prefix, so "--loadx" does not pass for --load.
      return arg == iOption || arg.rfind(iOption + '=', 0) == 0;
    };
    std::string value;
    if ((iTakes & kPlugins) != 0 && is(kLoadOption)) {
      if (!TakeValue(iArgs, i, kLoadOption, "a plugin path", value, oError)) return false;
      if (value.empty()) {
        oError = "--load needs a plugin path, not an empty one";
        return false;
      }
      _plugins.push_back(value);
      continue;
    }
    if ((iTakes & kTimeout) != 0 && is(kTimeoutOption)) {
      if (!TakeValue(iArgs, i, kTimeoutOption, "a number of seconds", value, oError)) return false;
      _timeoutSeconds = Seconds(value);
      // Unreadable text, a number out of range and a given 0 all arrive here as 0.
      if (_timeoutSeconds == 0) {
        oError = "--timeout needs a whole number of seconds from 1 to " +
                 std::to_string(kVEKLongestTimeoutSeconds) + ", not '" + value + "'";
        return false;
      }
      continue;
    }
    oError = "unknown option '" + arg + "'";
    return false;
  }
  return true;
}

bool VEKCommandOptions::Has(const std::string& iFlag) const {
  return std::find(_flags.begin(), _flags.end(), iFlag) != _flags.end();
}
