/*
 * Keeps a mutex-guarded table of the loaded plugins, each with its resolved file and the catalog
 * folder beside it, and hands those folders out as a search path. Loaded enters a record and
 * Unloading takes it out; both raise gVEKPluginCatalogVersion when the set of folders changes.
 * While plugin tracing is on, Unloading also sets a copy aside under a number, which the caller
 * passes to Unloaded to have the outcome traced. The fork handlers hold the table's mutex across a
 * fork.
 */
#include "lifetime/VEKLoadedPlugins.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <new>
#include <utility>

#include <VEKSystem/internal/VEKDebugTrace.h>
#include <VEKSystem/internal/VEKLibraryTable.h>
#include <VEKSystem/internal/VEKOs.h>
#include <VEKSystem/VEKPlugin.h>

// Raised only with the table's mutex held, and only when a folder enters the table for the first
// time or leaves it with its last plugin.
std::atomic<std::uint64_t> gVEKPluginCatalogVersion{0};

namespace {

VEKLibraryTable<VEKLoadedPlugins> gLoadedPlugins;

// The file the loader opened for iHandle, links resolved; empty when the
// loader cannot tell.
std::string FileOf(void* iHandle) {
  const char* const path = VEKOsModulePath(VEKOsModuleOfHandle(iHandle));
  if (path[0] == '\0') return std::string();
  // Given a null buffer, realpath allocates its result with malloc, so the deleter has to be free.
  // A path that can't be resolved gives null and ends as an empty string.
  const std::unique_ptr<char, void (*)(void*)> real(realpath(path, nullptr), &std::free);
  return real ? std::string(real.get()) : std::string();
}

// A handle that comes back is itself a reference to the module, so it is closed at once; kept, it
// would hold mapped the very file being asked about.
bool IsMapped(const std::string& iFile) {
  void* handle = VEKOsPin(iFile.c_str());
  if (handle != nullptr) VEKOsClose(handle);
  return handle != nullptr;
}

}  // namespace

void VEKLoadedPlugins::Loaded(const VEKPlugin* iPlugin, void* iHandle, bool iHeldByHost) noexcept {
  try {
    Record record{iPlugin, 0, FileOf(iHandle), std::string()};
    // The folder keeps its slash: for "/a/libx.so" the slash is at 2, substr(0, 3) gives "/a/",
    // and kCatalogFolder is appended to that. A file the loader could not tell has no slash and so
    // leaves catalogs empty.
    const std::size_t slash = record.file.rfind('/');
    if (slash != std::string::npos)
      record.catalogs = record.file.substr(0, slash + 1) + kCatalogFolder;
    // Copied because the record is moved into the table below, while the trace is written after
    // the lock is released.
    const std::string file = record.file;
    const std::string catalogs = record.catalogs;
    {
      VEKLoadedPlugins& table = gLoadedPlugins.Get();
      const std::lock_guard<std::mutex> lock(table._mutex);
      // The search path changes (and catalogs read are dropped) only when
      // the folder is new to it: not for a second handle on one plugin.
      const bool known = table.Holds(catalogs);
      // Comes after the Holds test, which would otherwise find this very record, and before the
      // version is raised, so that a push_back that throws leaves the version as it was.
      table._plugins.push_back(std::move(record));
      if (!known && !catalogs.empty())
        gVEKPluginCatalogVersion.fetch_add(1, std::memory_order_acq_rel);
    }
    if (VEKDebugTrace::On(VEKDebugTrace::kPlugins))
      VEKDebugTrace::Write(VEKDebugTrace::kPlugins,
                           "loaded " + file +
                               (iHeldByHost ? " (opened before by the host's dlopen: the host's "
                                              "loader reference keeps it mapped)"
                                            : " (held by the platform)") +
                               "; its catalogs: " + (catalogs.empty() ? "none" : catalogs));
  } catch (const std::bad_alloc&) {
    // Without memory the plugin has no catalog directory: its names show as keys.
  }
}

void VEKLoadedPlugins::NotLoaded(const char* iPath) noexcept {
  if (!VEKDebugTrace::On(VEKDebugTrace::kPlugins)) return;
  // VEKLoadPlugin has noted why by now (it read the loader's reason).
  try {
    VEKDebugTrace::Write(VEKDebugTrace::kPlugins, std::string("cannot load ") +
                                                      (iPath != nullptr ? iPath : "(null)") +
                                                      ": " + VEKPluginLoadError());
  } catch (const std::bad_alloc&) {
  }
}

namespace {

// The table, or null when there is none and no memory to make one (then no
// plugin was entered either).
VEKLoadedPlugins* TableOrNull() noexcept {
  try {
    return &gLoadedPlugins.Get();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

}  // namespace

// Returns the number to pass to Unloaded, or 0 when there is nothing to report: no table, no
// record of iPlugin, tracing off, or no memory for the copy. In the last two cases the record is
// still removed.
std::uint64_t VEKLoadedPlugins::Unloading(const VEKPlugin* iPlugin) noexcept {
  VEKLoadedPlugins* const tableOrNull = TableOrNull();
  if (tableOrNull == nullptr) return 0;
  VEKLoadedPlugins& table = *tableOrNull;
  const std::lock_guard<std::mutex> lock(table._mutex);
  const auto found = std::find_if(table._plugins.begin(), table._plugins.end(),
                                  [&](const Record& iRecord) { return iRecord.plugin == iPlugin; });
  if (found == table._plugins.end()) return 0;
  std::uint64_t unloading = 0;
  try {
    if (VEKDebugTrace::On(VEKDebugTrace::kPlugins)) {
      // The copy is made while the record is whole, before its catalogs are moved out below.
      table._unloading.push_back(*found);
      unloading = table._unloading.back().unloading = ++table._unloads;
    }
  } catch (const std::bad_alloc&) {
  }
  const std::string catalogs = std::move(found->catalogs);  // no allocation
  // Erased before Holds is asked, so that only the remaining plugins count. With two plugins in
  // one folder, the first to go leaves the version alone and the second raises it.
  table._plugins.erase(found);
  if (!catalogs.empty() && !table.Holds(catalogs))
    gVEKPluginCatalogVersion.fetch_add(1, std::memory_order_acq_rel);
  return unloading;
}

// The text describes the mapping at the moment of this call, so it tells the outcome of a close
// only when called after it.
void VEKLoadedPlugins::Unloaded(std::uint64_t iUnloading) noexcept {
  if (iUnloading == 0) return;
  Record record{nullptr, 0, std::string(), std::string()};
  bool otherHandle = false;
  {
    VEKLoadedPlugins* const tableOrNull = TableOrNull();
    if (tableOrNull == nullptr) return;
    VEKLoadedPlugins& table = *tableOrNull;
    const std::lock_guard<std::mutex> lock(table._mutex);
    const auto found =
        std::find_if(table._unloading.begin(), table._unloading.end(),
                     [&](const Record& iRecord) { return iRecord.unloading == iUnloading; });
    if (found == table._unloading.end()) return;
    record = std::move(*found);
    table._unloading.erase(found);
    // Two records without a file would match here too, but the text below tests for an empty file
    // first. The match is taken under the lock, whereas IsMapped asks the loader after the lock is
    // released.
    otherHandle = std::any_of(table._plugins.begin(), table._plugins.end(),
                              [&](const Record& iOther) { return iOther.file == record.file; });
  }
  gLoadedPlugins.Released();
  try {
    std::string text = "unloaded " + record.file + ": ";
    if (record.file.empty())
      text += "the loader did not tell its file";
    else if (!IsMapped(record.file))
      text += "closed";
    else if (otherHandle)
      text += "stays mapped: another VEKLoadPlugin handle holds it";
    else
      text +=
          "stays mapped: its registrations are gone, but an object of its classes (or one "
          "its registered code made) is alive or a call of its code is in flight, and it "
          "closes at the next close point after the last (VEKPlugin.h); or the host's own "
          "dlopen or a module linked to it holds it";
    VEKDebugTrace::Write(VEKDebugTrace::kPlugins, text);
  } catch (const std::bad_alloc&) {
  }
}

// Reads _plugins without locking: the caller must already hold _mutex, as Loaded and Unloading do.
bool VEKLoadedPlugins::Holds(const std::string& iCatalogs) const {
  return std::any_of(_plugins.begin(), _plugins.end(),
                     [&](const Record& iRecord) { return iRecord.catalogs == iCatalogs; });
}

// Lists each folder once, in the order the plugins were entered. Unlike the noexcept members, it
// lets std::bad_alloc reach the caller.
std::vector<std::string> VEKLoadedPlugins::CatalogDirectories() {
  std::vector<std::string> directories;
  if (Version() == 0) return directories;  // no plugin was ever loaded
  VEKLoadedPlugins& table = gLoadedPlugins.Get();
  const std::lock_guard<std::mutex> lock(table._mutex);
  for (const Record& record : table._plugins)
    if (!record.catalogs.empty() &&
        std::find(directories.begin(), directories.end(), record.catalogs) == directories.end())
      directories.push_back(record.catalogs);
  return directories;
}

void VEKLoadedPlugins::Leave() noexcept { gLoadedPlugins.Leave(); }

namespace {
// The table whose lock the prepare step took; one built or freed meanwhile
// is not held.
VEKLoadedPlugins* gLockedForFork = nullptr;
}  // namespace

// A child process has only the thread that forked, so a mutex held by another thread at that
// moment would stay locked there for good. Taking it first rules that out.
void VEKLoadedPlugins::LockForFork() noexcept {
  gLockedForFork = gLoadedPlugins.Find();
  if (gLockedForFork != nullptr) gLockedForFork->_mutex.lock();
}

void VEKLoadedPlugins::UnlockAfterFork() noexcept {
  if (gLockedForFork != nullptr) gLockedForFork->_mutex.unlock();
}

namespace {
// Initialising this constant is what registers the handlers. The unlock is passed twice because
// parent and child each come out of the fork with the mutex locked.
const bool gLoadedPluginsForkHandlers =
    VEKOsOnFork(&VEKLoadedPlugins::LockForFork, &VEKLoadedPlugins::UnlockAfterFork,
                &VEKLoadedPlugins::UnlockAfterFork);
}  // namespace
