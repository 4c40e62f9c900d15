// Internal: the texts of one catalog file by key, built once after the file
// is read and never changed afterwards. An open-addressed table of hashes:
// a lookup hashes the key once and compares the whole key only with an
// entry of the same hash, so that its cost does not grow with the number of
// keys.
//
// Threading: built by one thread; once built, any number of threads may look
// up at once.
#ifndef VEKSYSTEM_SRC_VEKMSGCATALOGTEXTS_H
#define VEKSYSTEM_SRC_VEKMSGCATALOGTEXTS_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class VEKMsgCatalogTexts {
 public:
  /// Enters iText under iKey; a key entered before keeps its first text.
  /// Throws std::bad_alloc when memory runs out, with the table as it was.
  void Add(std::string iKey, std::string iText);

  /// The text of iKey, or null when the catalog lacks it. Valid while the
  /// table lives.
  const std::string* Find(std::string_view iKey) const noexcept;

  /// The number of keys.
  std::size_t Size() const noexcept { return _entries.size(); }

 private:
  struct Entry {
    std::uint64_t hash;
    std::string key;
    std::string text;
  };
  // The slot where iKey is or would go.
  std::size_t SlotOf(std::uint64_t iHash, std::string_view iKey) const noexcept;
  void Grow();

  std::vector<Entry> _entries;
  // Position + 1 of an entry in _entries, 0 for an empty slot; the size is a
  // power of two at least twice the number of entries.
  std::vector<std::uint32_t> _slots;
};

#endif  // VEKSYSTEM_SRC_VEKMSGCATALOGTEXTS_H
