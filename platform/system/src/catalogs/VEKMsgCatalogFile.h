// Internal: reads one message catalog file, NAME.nls, into its texts by key.
//
// Only a regular file of at most VEKMsgCatalog::kMaxFileBytes is a catalog: a
// directory, FIFO or device of that name, and a larger file, are reported as
// no catalog (a FIFO is never waited on, and a huge file is never read). A
// file is read whole before it is parsed, so a failure part way, running out
// of memory included, never yields part of a catalog.
//
// A read is checked against the file's identity (device, inode, size,
// modification and change times) taken when it was opened: when the file
// changed during the read, or the path names another file by its end, the
// file is read again. As a write that began before the open changes no time
// while its bytes arrive, a read is stable only when a second such read gives
// the same bytes. A file that keeps changing gives the texts of its last read,
// marked as not to be kept.
//
// Threading: stateless; any thread may read any file.
#ifndef VEKSYSTEM_SRC_VEKMSGCATALOGFILE_H
#define VEKSYSTEM_SRC_VEKMSGCATALOGFILE_H

#include <string>

#include "catalogs/VEKMsgCatalogTexts.h"

class VEKMsgCatalogFile {
 public:
  /// The texts of a catalog by key.
  using Texts = VEKMsgCatalogTexts;

  /// What a read gave.
  enum class Outcome {
    kNone,      ///< no catalog: missing, not a regular file, too large or unreadable
    kStable,    ///< the texts of the file, unchanged while read twice alike
    kChanging,  ///< the texts of the last of several reads, each of which saw a change
  };

  /// Reads the catalog file iPath into oTexts. kNone leaves oTexts untouched.
  /// Throws std::bad_alloc when memory runs out, with oTexts untouched.
  ///
  /// The format is VEKMsgCatalogScanner's: the texts of the lines whose text
  /// counts are kept, every other line is skipped. Of a key written twice,
  /// the first text counts.
  static Outcome Read(const std::string& iPath, Texts& oTexts);
};

#endif  // VEKSYSTEM_SRC_VEKMSGCATALOGFILE_H
