#include "catalogs/VEKMsgCatalogSearchPath.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>

#include <unistd.h>

#include <VEKSystem/internal/VEKOs.h>

#include "catalogs/VEKMsgCatalogHash.h"

#ifndef VEK_CATALOG_DIRS_BESIDE_LIBRARY
#error "VEK_CATALOG_DIRS_BESIDE_LIBRARY must give the catalog directories relative to the library"
#endif

namespace {

constexpr char kVariable[] = "VEK_MSGCATALOG_PATH";
constexpr std::size_t kVariableLength = sizeof kVariable - 1;

// Calls iVisit with each non-empty entry of the ':'-separated iList.
template <typename Visit>
void ForEachEntry(std::string_view iList, Visit&& iVisit) {
  while (!iList.empty()) {
    const std::size_t colon = iList.find(':');
    const std::string_view entry = iList.substr(0, colon);
    if (!entry.empty()) iVisit(entry);
    if (colon == std::string_view::npos) break;
    iList.remove_prefix(colon + 1);
  }
}

// The catalog directories installed beside this library: each relative entry
// of VEK_CATALOG_DIRS_BESIDE_LIBRARY taken from the directory that really
// holds the library (symbolic links resolved).
VEKMsgCatalogSearchPath::Directories FindDirectoriesBesideLibrary() {
  VEKMsgCatalogSearchPath::Directories directories;
  const char* const file = VEKOsOwnPath();
  if (file == nullptr) return directories;
  std::string library = file;
  // Owned at once: copying it may throw std::bad_alloc.
  const std::unique_ptr<char, void (*)(void*)> real(realpath(file, nullptr), &std::free);
  if (real) library = real.get();
  const std::size_t slash = library.rfind('/');
  if (slash == std::string::npos) return directories;
  const std::string libraryDirectory = library.substr(0, slash + 1);
  ForEachEntry(VEK_CATALOG_DIRS_BESIDE_LIBRARY, [&](std::string_view iEntry) {
    directories.push_back(iEntry.front() == '/' ? std::string(iEntry)
                                                : libraryDirectory + std::string(iEntry));
  });
  return directories;
}

const VEKMsgCatalogSearchPath::Directories& DirectoriesBesideLibrary() {
  static const VEKMsgCatalogSearchPath::Directories directories = FindDirectoriesBesideLibrary();
  return directories;
}

// The working directory, empty when it cannot be told (removed, too long).
std::string WorkingDirectory() {
  std::unique_ptr<char, void (*)(void*)> directory(getcwd(nullptr, 0), &std::free);
  return directory ? std::string(directory.get()) : std::string();
}

bool IsTheVariable(const char* iEntry) noexcept {
  return std::strncmp(iEntry, kVariable, kVariableLength) == 0 && iEntry[kVariableLength] == '=';
}

}  // namespace

VEKMsgCatalogSearchPath::Directories VEKMsgCatalogSearchPath::Resolve(const char* iValue) {
  Directories directories;
  if (iValue != nullptr) {
    std::string workingDirectory;
    bool askedForIt = false;
    ForEachEntry(iValue, [&](std::string_view iEntry) {
      if (iEntry.front() == '/') {
        directories.emplace_back(iEntry);
        return;
      }
      if (!askedForIt) workingDirectory = WorkingDirectory();
      askedForIt = true;
      // Without a working directory a relative entry names nothing.
      if (!workingDirectory.empty())
        directories.push_back(workingDirectory + "/" + std::string(iEntry));
    });
  }
  const Directories& beside = DirectoriesBesideLibrary();
  directories.insert(directories.end(), beside.begin(), beside.end());
  for (std::string& plugin : VEKLoadedPlugins::CatalogDirectories())
    directories.push_back(std::move(plugin));
  return directories;
}

VEKMsgCatalogSearchPath::Directories VEKMsgCatalogSearchPath::Current() {
  const char* const value = std::getenv(kVariable);
  return Resolve(value);
}

std::size_t VEKMsgCatalogSearchPath::InstalledCount() { return DirectoriesBesideLibrary().size(); }

bool VEKMsgCatalogSearchPath::TakeIn() {
  char** const variables = VEKOsEnvironment();
  std::size_t slot = Watch::kUnset;
  std::size_t length = 0;
  if (variables != nullptr) {
    for (; variables[length] != nullptr; ++length)
      if (slot == Watch::kUnset && IsTheVariable(variables[length])) slot = length;
  }
  const char* const entry = slot != Watch::kUnset ? variables[slot] : nullptr;
  const char* const value = entry != nullptr ? entry + kVariableLength + 1 : nullptr;

  // Read before the directories are: a plugin loaded meanwhile changes it again.
  const std::uint64_t plugins = VEKLoadedPlugins::Version();
  bool changed = !_taken || (value != nullptr) != _set || plugins != _watch._plugins;
  std::uint64_t hash = _hash;
  if (!changed && value != nullptr) {
    // The entry may hold the same text, or, even at the address of the one
    // taken in, another: compared in full only when the hashes agree.
    const std::string_view text(value);
    hash = VEKMsgCatalogHash(text);
    changed = hash != _hash || text != _value;
  } else if (changed && value != nullptr) {
    hash = VEKMsgCatalogHash(value);
  }
  const char* const last = length != 0 ? variables[length - 1] : nullptr;
  const char* const watched = entry != nullptr ? entry : last;
  std::string entryText(watched != nullptr ? watched : "");
  if (changed) {
    auto directories = std::make_shared<const Directories>(Resolve(value));
    std::string text(value != nullptr ? value : "");
    _directories = std::move(directories);
    _value = std::move(text);
    _hash = value != nullptr ? hash : 0;
    _set = value != nullptr;
  }
  _taken = true;
  _watch._plugins = plugins;
  _watch._environ = variables;
  _watch._slot = slot;
  _watch._entry = entry;
  _watch._length = length;
  _watch._last = last;
  _watch._entryText = std::move(entryText);
  return changed;
}
