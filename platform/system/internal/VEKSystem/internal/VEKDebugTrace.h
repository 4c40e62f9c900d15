/// @file
/// VEKDebugTrace: the runtime trace a host asks for with the environment
/// variable VEK_DEBUG, a comma-separated list of topics: "plugins" (loads and
/// unloads, and why a module stays mapped), "components" (a component or a
/// late type's implementation asked for and not made, with the nearest
/// registered names), "catalogs" (the file that answered a catalog name, or
/// the directories searched), "registry" (the domain registry's build and
/// each extension candidate's outcome), or "all". Each event is one line on
/// stderr: "VEK_DEBUG <topic>: <text>".
///
/// The variable is read on the first check and the answer cached: unset, a
/// check costs one relaxed load and a test, and only the paths that trace
/// (plugin loads, failed makings and queries of late types, catalog reads,
/// the registry's build) make one. Compiled into each library that traces,
/// as VEKThreadStripe is, so that none exports it.
///
/// Threading: safe from several threads at once; a line is written with one
/// write(2), so lines of several threads do not mix.
#ifndef VEKSYSTEM_VEKDEBUGTRACE_H
#define VEKSYSTEM_VEKDEBUGTRACE_H

#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

class VEKDebugTrace {
 public:
  enum Topic : unsigned {
    kPlugins = 1u << 0,
    kComponents = 1u << 1,
    kCatalogs = 1u << 2,
    kRegistry = 1u << 3,
  };

  /// Whether VEK_DEBUG asks for iTopic.
  static bool On(Topic iTopic) noexcept {
    unsigned topics = _topics.load(std::memory_order_relaxed);
    if (topics == kUnread) topics = ReadVariable();
    return (topics & iTopic) != 0;
  }

  /// Writes "VEK_DEBUG <topic>: iText" as one line; control characters of
  /// iText (names from outside) are written as \xNN.
  static void Write(Topic iTopic, const std::string& iText) noexcept;

  /// Up to iMost names of iKnown nearest to iName by edit distance (nearest
  /// first, then by name), each in double quotes, joined by ", "; "none"
  /// when iKnown is empty.
  static std::string Nearest(const std::string& iName, std::vector<std::string> iKnown,
                             std::size_t iMost = 3);

 private:
  static constexpr unsigned kUnread = ~0u;
  static unsigned ReadVariable() noexcept;
  static std::atomic<unsigned> _topics;
};

#endif  // VEKSYSTEM_VEKDEBUGTRACE_H
