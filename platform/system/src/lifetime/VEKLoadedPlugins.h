// Internal: the plugins loaded with VEKLoadPlugin, by handle, for what the
// platform derives from where a plugin lies: the folder "msgcatalog" beside
// its file, where its message catalogs are looked for, and the plugins
// trace of VEK_DEBUG.
//
// A plugin's catalog directory is the directory that really holds the
// module the loader opened (links resolved) followed by "/msgcatalog":
// nothing the plugin or the environment says names another. The catalog
// search path ends with these directories, once each, in the order their
// plugins were loaded, after VEK_MSGCATALOG_PATH and the directories
// installed beside the platform (VEKMsgCatalogSearchPath). Version changes
// whenever that list does, so that a catalog lookup knows its search path is
// still in force with one load.
//
// Threading: safe from several threads at once.
#ifndef VEKSYSTEM_SRC_VEKLOADEDPLUGINS_H
#define VEKSYSTEM_SRC_VEKLOADEDPLUGINS_H

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

struct VEKPlugin;

class VEKLoadedPlugins;
// Counts the changes of the plugins' catalog directories; declared here so
// that a lookup reads it without a call.
extern std::atomic<std::uint64_t> gVEKPluginCatalogVersion;

class VEKLoadedPlugins {
 public:
  /// The name of the folder beside a plugin that holds its catalogs.
  static constexpr const char* kCatalogFolder = "msgcatalog";

  /// iPlugin was loaded from the module of the loader's iHandle; iHeldByHost
  /// when the host's loader, not the platform, keeps the module mapped.
  static void Loaded(const VEKPlugin* iPlugin, void* iHandle, bool iHeldByHost) noexcept;
  /// VEKLoadPlugin could not load iPath; call after it noted why
  /// (VEKPluginLoadError).
  static void NotLoaded(const char* iPath) noexcept;
  /// iPlugin is being unloaded: its directory leaves the search path. Call
  /// before the module may close. Gives what to pass to Unloaded.
  static std::uint64_t Unloading(const VEKPlugin* iPlugin) noexcept;
  /// The unload that Unloading gave iUnloading for is done: the plugins
  /// trace says whether the module closed and, if not, what keeps it.
  static void Unloaded(std::uint64_t iUnloading) noexcept;

  /// The plugins' catalog directories, in load order, each once.
  static std::vector<std::string> CatalogDirectories();
  static std::uint64_t Version() noexcept {
    return gVEKPluginCatalogVersion.load(std::memory_order_acquire);
  }

  /// The platform library leaves.
  static void Leave() noexcept;

  /// fork(): the table's lock is held across it, so that a child's catalog
  /// lookup never waits for a thread it lost inside VEKLoadPlugin.
  static void LockForFork() noexcept;
  static void UnlockAfterFork() noexcept;

  bool Empty() const { return _plugins.empty() && _unloading.empty(); }

 private:
  struct Record {
    const VEKPlugin* plugin;
    std::uint64_t unloading;  // while between Unloading and Unloaded, else 0
    std::string file;         // the module's file, links resolved
    std::string catalogs;     // file's directory + "/msgcatalog"
  };
  template <class T>
  friend class VEKLibraryTable;
  VEKLoadedPlugins() = default;
  // Whether a plugin loaded has iCatalogs as its folder; with _mutex held.
  bool Holds(const std::string& iCatalogs) const;

  std::mutex _mutex;
  std::vector<Record> _plugins;    // in load order
  std::vector<Record> _unloading;  // between Unloading and Unloaded
  std::uint64_t _unloads = 0;      // counts the unloads traced
};

#endif  // VEKSYSTEM_SRC_VEKLOADEDPLUGINS_H
