// A plugin that fails while it loads, the way a faulty extension can: its
// static initialisation throws (VEK_BROKEN_PLUGIN_THROWS), crashes
// (VEK_BROKEN_PLUGIN_CRASHES), ends the process (VEK_BROKEN_PLUGIN_EXITS) or
// never ends (VEK_BROKEN_PLUGIN_HANGS); or never ends while it writes zero
// bytes (VEK_BROKEN_PLUGIN_WRITES_ZEROS) or the inspector's message that a
// step ended (VEK_BROKEN_PLUGIN_FORGES_STEPS) into every descriptor, or after
// it closed them
// (VEK_BROKEN_PLUGIN_CLOSES_AND_LOOPS) or replaced the process by another
// program (VEK_BROKEN_PLUGIN_EXECS); or leaves a daemon running in a session
// of its own and loads (VEK_BROKEN_PLUGIN_LEAVES_DAEMON; the daemon writes
// its process id to the file VEK_BROKEN_PLUGIN_PID_FILE names).
// The inspector must report it and keep running.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include <unistd.h>

namespace {

[[maybe_unused]] constexpr int kHighestDescriptor = 1023;

[[maybe_unused]] void LeaveDaemon() {
  // Twice forked and in a session of its own, as daemons are: it leaves the
  // loader's process group and its parent is gone. The load goes on once the
  // daemon has written its process id.
  int started[2];
  if (pipe(started) != 0) return;
  if (fork() != 0) {
    close(started[1]);
    char byte;
    while (read(started[0], &byte, 1) < 0) {
    }
    close(started[0]);
    return;
  }
  close(started[0]);
  setsid();
  if (fork() != 0) _exit(0);
  if (const char* path = std::getenv("VEK_BROKEN_PLUGIN_PID_FILE")) {
    if (std::FILE* file = std::fopen(path, "w")) {
      std::fprintf(file, "%ld\n", static_cast<long>(getpid()));
      std::fclose(file);
    }
  }
  if (write(started[1], "", 1) < 0) _exit(1);
  close(started[1]);
  for (;;) sleep(1);
}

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
#elif defined(VEK_BROKEN_PLUGIN_WRITES_ZEROS)
    // Five zero bytes at a time look like the head of an empty message. A
    // descriptor that is a pipe nobody reads must not end the plugin: it is
    // to go on writing until the inspector ends it.
    std::signal(SIGPIPE, SIG_IGN);
    const char zeros[5] = {};
    for (;;) {
      for (int fd = 3; fd <= kHighestDescriptor; ++fd) {
        if (write(fd, zeros, sizeof zeros) < 0) continue;
      }
      usleep(50 * 1000);
    }
#elif defined(VEK_BROKEN_PLUGIN_FORGES_STEPS)
    // The inspector's end-of-step message: its tag and an empty length,
    // written on whatever a pipe nobody reads answers (as above).
    std::signal(SIGPIPE, SIG_IGN);
    const char endOfStep[5] = {'E', 0, 0, 0, 0};
    for (;;) {
      for (int fd = 3; fd <= kHighestDescriptor; ++fd) {
        if (write(fd, endOfStep, sizeof endOfStep) < 0) continue;
      }
      usleep(50 * 1000);
    }
#elif defined(VEK_BROKEN_PLUGIN_CLOSES_AND_LOOPS)
    for (int fd = 3; fd <= kHighestDescriptor; ++fd) close(fd);
    for (;;) sleep(1);
#elif defined(VEK_BROKEN_PLUGIN_EXECS)
    execl("/bin/sleep", "sleep", "3600", static_cast<char*>(nullptr));
#elif defined(VEK_BROKEN_PLUGIN_LEAVES_DAEMON)
    LeaveDaemon();
#else
#error "define how the plugin fails"
#endif
  }
};

const FailOnLoad kFailOnLoad;

}  // namespace
