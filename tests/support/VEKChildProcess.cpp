/*
 * Starts a program with posix_spawn, waits for it to end and only then reads back what it wrote.
 * Its streams go to temporary files rather than pipes, so a child with much output never blocks on
 * a full pipe while the parent sits in the wait. The argument and environment strings are built
 * first, because the spawn call receives bare pointers into them.
 */
#include "support/VEKChildProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>

#include <gtest/gtest.h>

extern char** environ;

namespace {

using FileHandle = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

FileHandle TemporaryFile() { return FileHandle(std::tmpfile(), &std::fclose); }

std::string ReadAll(std::FILE* iFile) {
  std::string text;
  // The child's descriptor shares its file offset with this one, so after the child has written
  // the offset stands at the end; without the rewind nothing would be read.
  std::rewind(iFile);
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, iFile)) > 0;)
    text.append(buffer, n);
  return text;
}

// This process's environment with iChanges applied, as "NAME=value" entries.
std::vector<std::string> ChildEnvironment(const VEKEnvironmentChanges& iChanges) {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry != nullptr; ++entry) entries.emplace_back(*entry);
  for (const auto& [name, value] : iChanges) {
    // The '=' keeps longer names out of the match: a change to PATH removes "PATH=/bin" but leaves
    // "PATHEXT=x" alone.
    const std::string prefix = name + '=';
    for (auto it = entries.begin(); it != entries.end();) {
      it = it->compare(0, prefix.size(), prefix) == 0 ? entries.erase(it) : it + 1;
    }
    // Old entries are gone by now, so when a name is listed twice in iChanges the later change
    // wins.
    if (value) entries.push_back(prefix + *value);
  }
  return entries;
}

// The null-terminated pointer array posix_spawn takes; valid while ioStrings is.
std::vector<char*> PointersTo(std::vector<std::string>& ioStrings) {
  std::vector<char*> pointers;
  for (std::string& text : ioStrings) pointers.push_back(&text[0]);
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

VEKChildResult VEKRunChild(const std::vector<std::string>& iArgv,
                           const VEKEnvironmentChanges& iEnvironmentChanges,
                           const std::string& iStdoutPath) {
  VEKChildResult result;
  if (iArgv.empty()) {
    ADD_FAILURE() << "no program to run";
    return result;
  }
  const FileHandle out = TemporaryFile();
  const FileHandle err = TemporaryFile();
  if (out == nullptr || err == nullptr) {
    ADD_FAILURE() << "cannot create temporary files";
    return result;
  }
  std::vector<std::string> args = iArgv;
  std::vector<std::string> environment = ChildEnvironment(iEnvironmentChanges);
  const std::vector<char*> argv = PointersTo(args);
  const std::vector<char*> envp = PointersTo(environment);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (iStdoutPath.empty()) {
    posix_spawn_file_actions_adddup2(&actions, fileno(out.get()), STDOUT_FILENO);
  } else {
    // O_CREAT is not given, so the file must already exist.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, iStdoutPath.c_str(), O_WRONLY, 0);
  }
  posix_spawn_file_actions_adddup2(&actions, fileno(err.get()), STDERR_FILENO);
  pid_t child = 0;
  const int spawned =
      posix_spawn(&child, iArgv[0].c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    ADD_FAILURE() << "cannot run " << iArgv[0] << ": error " << spawned;
    return result;
  }
  int status = 0;
  pid_t waited;
  while ((waited = waitpid(child, &status, 0)) < 0 && errno == EINTR) {
  }
  // status starts at 0, which would read as a normal exit with code 0, so a failed wait must be
  // ruled out first.
  if (waited == child && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  result.out = ReadAll(out.get());
  result.err = ReadAll(err.get());
  return result;
}
