// Internal: the search path of the message catalogs in force, and how a
// lookup knows cheaply that it is still in force.
//
// The search path is the directories of VEK_MSGCATALOG_PATH (separated by
// ':', empty entries skipped; a relative entry taken from the working
// directory when the value is taken in), then the catalog directories
// installed beside this library, found from the library's own location so
// that a moved installation still finds its catalogs, then the folder
// "msgcatalog" beside each plugin loaded with VEKLoadPlugin, in load order
// (VEKLoadedPlugins); a plugin's load or unload changes the path.
//
// Reading the variable on every lookup would scan the environment. Instead
// the path remembers where the variable's entry sits in `environ`: while the
// array and that entry's pointer and text (or, for an unset variable, the
// array's length and its last entry's pointer and text) stay the same, the
// value is the one taken in. An address alone proves nothing: a putenv string
// may be freed once replaced and a new one allocated at its address, or be
// rewritten in place. setenv, unsetenv and putenv always change one of them;
// a program that edits `environ` by hand must do likewise (see
// VEKMsgCatalog.h). When they change, the value is looked up again, and only
// a value whose hash and text differ from the one taken in counts as a new
// search path.
//
// Threading: Unchanged may run on several threads at once; TakeIn needs the
// caller's exclusive lock. Neither is safe while another thread changes the
// environment, as getenv is not.
#ifndef VEKSYSTEM_SRC_VEKMSGCATALOGSEARCHPATH_H
#define VEKSYSTEM_SRC_VEKMSGCATALOGSEARCHPATH_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <VEKSystem/internal/VEKOs.h>

#include "lifetime/VEKLoadedPlugins.h"

class VEKMsgCatalogSearchPath {
 public:
  /// The directories to try, in order. A class of the library's own, so that
  /// the shared pointers to it add nothing to the exported symbols.
  struct Directories : std::vector<std::string> {
    using std::vector<std::string>::vector;
  };

  /// What shows, without reading the variable's value, that the value
  /// taken in is still in force: where the variable's entry sits in
  /// `environ` and its text, and the version of the plugins' directories.
  /// A copy of it keeps telling so for as long as the original would.
  class Watch {
   public:
    /// Whether the environment and the plugins are as they were when the
    /// value was taken in. False before the first TakeIn.
    bool Holds() const noexcept {
      char** const variables = VEKOsEnvironment();
      // Before the first TakeIn, _plugins holds a version that never occurs.
      if (variables != _environ || _plugins != VEKLoadedPlugins::Version()) return false;
      if (variables == nullptr) return true;
      if (_slot != kUnset) return variables[_slot] == _entry && HoldsEntryText(_entry);
      return variables[_length] == nullptr &&
             (_length == 0 || (variables[_length - 1] == _last && HoldsEntryText(_last)));
    }

   private:
    friend class VEKMsgCatalogSearchPath;

    // Whether iEntry still holds the text taken in; one pass over it.
    bool HoldsEntryText(const char* iEntry) const noexcept {
      return std::strcmp(iEntry, _entryText.c_str()) == 0;
    }

    // Where the variable was found: the array, the entry's position in it
    // (kUnset when absent) and its pointer; for an absent variable, the
    // array's length and its last entry.
    static constexpr std::size_t kUnset = static_cast<std::size_t>(-1);
    char** _environ = nullptr;
    std::size_t _slot = kUnset;
    const char* _entry = nullptr;
    std::size_t _length = 0;
    const char* _last = nullptr;
    // The text of the entry watched: the variable's own, or the last one.
    std::string _entryText;
    // The version of the plugins' directories taken in; none before TakeIn.
    std::uint64_t _plugins = ~std::uint64_t{0};
  };

  /// Whether the environment shows the value taken in last, without reading
  /// the value. False before the first TakeIn.
  bool Unchanged() const noexcept { return _watch.Holds(); }
  /// What Unchanged checks, to be copied.
  const Watch& Watched() const noexcept { return _watch; }

  /// Takes in the value in force: true when it differs from the one taken in
  /// before (the directories are then those of the new value). Throws
  /// std::bad_alloc when memory runs out, with the path as it was.
  bool TakeIn();

  /// The directories of the value taken in last; never null after TakeIn.
  const std::shared_ptr<const Directories>& GetDirectories() const noexcept { return _directories; }

  /// The directories of the value of VEK_MSGCATALOG_PATH now, resolved now,
  /// without taking it in.
  static Directories Current();

  /// How many directories after those of the variable are the ones
  /// installed beside this library.
  static std::size_t InstalledCount();

 private:
  static Directories Resolve(const char* iValue);

  bool _taken = false;
  Watch _watch;
  bool _set = false;  // whether the value taken in was set at all
  std::string _value;
  std::uint64_t _hash = 0;
  std::shared_ptr<const Directories> _directories;
};

#endif  // VEKSYSTEM_SRC_VEKMSGCATALOGSEARCHPATH_H
