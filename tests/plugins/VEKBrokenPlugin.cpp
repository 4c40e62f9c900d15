// A plugin that fails while it loads, the way a faulty extension can: its
// static initialisation throws (VEK_BROKEN_PLUGIN_THROWS), crashes
// (VEK_BROKEN_PLUGIN_CRASHES), ends the process (VEK_BROKEN_PLUGIN_EXITS) or
// never ends (VEK_BROKEN_PLUGIN_HANGS).
// The inspector must report it and keep running.
#include <csignal>
#include <cstdlib>
#include <stdexcept>

#include <unistd.h>

namespace {

struct FailOnLoad {
  FailOnLoad() {
#if defined(VEK_BROKEN_PLUGIN_THROWS)
    throw std::runtime_error("initialisation failed on purpose");
#elif defined(VEK_BROKEN_PLUGIN_CRASHES)
    std::raise(SIGSEGV);
#elif defined(VEK_BROKEN_PLUGIN_EXITS)
    std::exit(3);
#elif defined(VEK_BROKEN_PLUGIN_HANGS)
    for (;;) sleep(1);
#else
#error "define how the plugin fails"
#endif
  }
};

const FailOnLoad kFailOnLoad;

}  // namespace
