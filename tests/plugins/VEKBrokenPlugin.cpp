// A plugin that fails while it loads, the way a faulty extension can: its
// static initialisation throws (VEK_BROKEN_PLUGIN_THROWS), crashes
// (VEK_BROKEN_PLUGIN_CRASHES) or ends the process (VEK_BROKEN_PLUGIN_EXITS).
// The inspector must report it and keep running.
#include <csignal>
#include <cstdlib>
#include <stdexcept>

namespace {

struct FailOnLoad {
  FailOnLoad() {
#if defined(VEK_BROKEN_PLUGIN_THROWS)
    throw std::runtime_error("initialisation failed on purpose");
#elif defined(VEK_BROKEN_PLUGIN_CRASHES)
    std::raise(SIGSEGV);
#elif defined(VEK_BROKEN_PLUGIN_EXITS)
    std::exit(3);
#else
#error "define how the plugin fails"
#endif
  }
};

const FailOnLoad kFailOnLoad;

}  // namespace
