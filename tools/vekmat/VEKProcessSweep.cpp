#include "VEKProcessSweep.h"

#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <thread>

namespace {

struct ProcessInfo {
  std::string name;
  char state = '?';
  pid_t parent = 0;
  pid_t group = 0;
};

// /proc/PID/stat: "PID (NAME) STATE PPID PGRP ..."; NAME may hold blanks and
// parentheses, so it ends at the last ')'.
bool ReadInfo(pid_t iPid, ProcessInfo& oInfo) {
  std::ifstream in("/proc/" + std::to_string(iPid) + "/stat");
  std::string line;
  if (!std::getline(in, line)) return false;
  const std::size_t open = line.find('(');
  const std::size_t close = line.rfind(')');
  if (open == std::string::npos || close == std::string::npos || close < open) return false;
  oInfo.name = line.substr(open + 1, close - open - 1);
  std::istringstream rest(line.substr(close + 1));
  long parent = 0, group = 0;
  if (!(rest >> oInfo.state >> parent >> group)) return false;
  oInfo.parent = static_cast<pid_t>(parent);
  oInfo.group = static_cast<pid_t>(group);
  return true;
}

std::map<pid_t, ProcessInfo> AllProcesses() {
  std::map<pid_t, ProcessInfo> all;
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return all;
  while (const dirent* entry = readdir(proc)) {
    char* end = nullptr;
    const long pid = std::strtol(entry->d_name, &end, 10);
    if (end == entry->d_name || *end != '\0' || pid <= 0) continue;
    ProcessInfo info;
    if (ReadInfo(static_cast<pid_t>(pid), info)) all[static_cast<pid_t>(pid)] = info;
  }
  closedir(proc);
  return all;
}

std::string Describe(pid_t iPid, const ProcessInfo& iInfo) {
  return "pid " + std::to_string(iPid) + " (" + iInfo.name + ")";
}

// Takes the exit status of every ended child of the calling process that is
// not iKeep (the inspector's own child is reaped by its caller).
void ReapEndedChildren(pid_t iKeep) {
  for (const auto& [pid, info] : AllProcesses()) {
    if (info.parent == getpid() && pid != iKeep) waitpid(pid, nullptr, WNOHANG);
  }
}

}  // namespace

std::vector<pid_t> VEKProcessSweep::Find(pid_t iAncestor, pid_t iGroup) {
  const std::map<pid_t, ProcessInfo> all = AllProcesses();
  std::multimap<pid_t, pid_t> children;  // parent, child
  for (const auto& [pid, info] : all) children.emplace(info.parent, pid);
  std::set<pid_t> found;
  for (const auto& [pid, info] : all)
    if (info.group == iGroup) found.insert(pid);
  std::vector<pid_t> pending = {iAncestor};
  while (!pending.empty()) {
    const pid_t parent = pending.back();
    pending.pop_back();
    const auto range = children.equal_range(parent);
    for (auto it = range.first; it != range.second; ++it) {
      found.insert(it->second);
      pending.push_back(it->second);
    }
  }
  std::vector<pid_t> running;
  for (const pid_t pid : found) {
    const auto info = all.find(pid);
    if (pid != iAncestor && pid != iGroup && info != all.end() && info->second.state != 'Z')
      running.push_back(pid);
  }
  return running;
}

std::vector<std::string> VEKProcessSweep::EndAll(pid_t iAncestor, pid_t iGroup) {
  std::vector<std::string> first;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  for (bool firstPass = true;; firstPass = false) {
    // The group at once, so that a process forking in a loop cannot outrun
    // the sweep; then each one that left it. The caller's own group is
    // never signalled as a whole.
    if (iGroup > 0 && iGroup != getpgrp()) kill(-iGroup, SIGKILL);
    const std::vector<pid_t> left = Find(iAncestor, iGroup);
    if (firstPass) {
      for (const pid_t pid : left) {
        ProcessInfo info;
        if (ReadInfo(pid, info)) first.push_back(Describe(pid, info));
      }
    }
    for (const pid_t pid : left) kill(pid, SIGKILL);
    ReapEndedChildren(iGroup);
    if (left.empty() || std::chrono::steady_clock::now() > until) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return first;
}

std::string VEKProcessSweep::Left(const std::vector<std::string>& iProcesses) {
  std::string list;
  for (const std::string& process : iProcesses) list += (list.empty() ? "" : ", ") + process;
  return "left " + std::to_string(iProcesses.size()) +
         (iProcesses.size() == 1 ? " process" : " processes") + " running, now ended: " + list;
}
