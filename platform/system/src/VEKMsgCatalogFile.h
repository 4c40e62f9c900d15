// Internal: reads one message catalog file, NAME.nls, into its texts by key.
//
// Only a regular file is a catalog: a directory, FIFO or device of that name
// is reported as no catalog (and a FIFO is never waited on). A file is read
// whole before it is parsed, so a failure part way, running out of memory
// included, never yields part of a catalog.
//
// Threading: stateless; any thread may read any file.
#ifndef VEKSYSTEM_SRC_VEKMSGCATALOGFILE_H
#define VEKSYSTEM_SRC_VEKMSGCATALOGFILE_H

#include <functional>
#include <map>
#include <string>

class VEKMsgCatalogFile {
 public:
  /// The texts of a catalog by key.
  using Texts = std::map<std::string, std::string, std::less<>>;

  /// Reads the catalog file iPath into oTexts. False, with oTexts untouched,
  /// when iPath is missing, is not a regular file or cannot be read. Throws
  /// std::bad_alloc when memory runs out, with oTexts untouched.
  ///
  /// The format: one 'Key = "Text";' entry a line, with \" \\ \n escapes in
  /// the text; blank lines, lines starting with // or #, and lines of any
  /// other form are skipped. A UTF-8 byte-order mark opening the file is no
  /// part of the first line.
  static bool Read(const std::string& iPath, Texts& oTexts);
};

#endif  // VEKSYSTEM_SRC_VEKMSGCATALOGFILE_H
