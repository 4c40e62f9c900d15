// Checks a message catalog file with the platform reader's own scanner
// (VEKSystem/internal/VEKMsgCatalogScanner.h) and says what is wrong with it, line by
// line: a line the reader skips or reads only in part, an unterminated text,
// a duplicate key (the first text wins), invalid UTF-8, a byte-order mark;
// and for the whole file: not a regular file, unreadable, or larger than the
// reader's cap, each of which makes the reader pass it by.
//
// Threading: stateless; safe from any thread.
#ifndef TOOLS_VEKMAT_VEKCATALOGFILECHECK_H
#define TOOLS_VEKMAT_VEKCATALOGFILECHECK_H

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include <VEKSystem/VEKMsgCatalog.h>

/// The largest catalog file the platform's reader reads, in bytes.
constexpr std::size_t kVEKCatalogSizeCap = VEKMsgCatalog::kMaxFileBytes;

/// What a catalog file holds and what is wrong with it.
struct VEKCatalogFileCheck {
  struct Problem {
    std::size_t line;  ///< 1-based; 0 for the file as a whole
    std::string text;
  };

  /// True when the reader would answer with this file.
  bool readable = false;
  /// The texts the reader keeps, by key in file order (the first of a key).
  std::vector<std::pair<std::string, std::string>> texts;
  std::vector<Problem> problems;

  /// Checks the file iPath.
  static VEKCatalogFileCheck Check(const std::string& iPath);
  /// Checks iContent as the content of a regular file.
  static VEKCatalogFileCheck CheckContent(const std::string& iContent);
};

#endif  // TOOLS_VEKMAT_VEKCATALOGFILECHECK_H
