#include "VEKCommandOptions.h"

#include <algorithm>

namespace {

const char kLoad[] = "--load";
const char kLoadEquals[] = "--load=";

}  // namespace

bool VEKCommandOptions::Parse(const VEKCommandArgs& iArgs,
                              std::initializer_list<const char*> iFlags, bool iTakesPlugins,
                              std::string& oError) {
  _flags.clear();
  _plugins.clear();
  for (std::size_t i = 0; i < iArgs.size(); ++i) {
    const std::string& arg = iArgs[i];
    const bool isFlag = std::find_if(iFlags.begin(), iFlags.end(), [&](const char* iFlag) {
                          return arg == iFlag;
                        }) != iFlags.end();
    if (isFlag) {
      _flags.push_back(arg);
      continue;
    }
    if (iTakesPlugins && (arg == kLoad || arg.rfind(kLoadEquals, 0) == 0)) {
      const bool separate = arg == kLoad;
      if (separate && i + 1 == iArgs.size()) {
        oError = "--load needs a plugin path";
        return false;
      }
      const std::string path = separate ? iArgs[++i] : arg.substr(sizeof kLoadEquals - 1);
      if (path.empty()) {
        oError = "--load needs a plugin path, not an empty one";
        return false;
      }
      _plugins.push_back(path);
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
