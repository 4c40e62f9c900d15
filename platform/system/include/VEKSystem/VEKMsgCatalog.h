/// @file
/// @class VEKMsgCatalog
/// Message catalogs: translated texts by catalog name and key.
///
/// A catalog NAME is read from the file NAME.nls in the directories listed in
/// VEK_MSGCATALOG_PATH (separated by ':'); the first directory holding the
/// file wins. Texts registered in-process (VEKSystemTestKit.h) take precedence
/// over files. A catalog name that is empty or holds '/', '\\' or ".." names
/// no file, so a caller's name can never reach outside those directories.
///
/// File format, one entry per line: Key = "Text"; with \" \\ \n escapes in
/// the text. Blank lines and lines starting with // or # are ignored.
///
/// Threading: safe from several threads at once. Files are read once per
/// catalog and search path, and read again when VEK_MSGCATALOG_PATH changes.
#ifndef VEKSYSTEM_VEKMSGCATALOG_H
#define VEKSYSTEM_VEKMSGCATALOG_H

#include <VEKSystem/VEKString.h>
#include <VEKSystem/VEKSystemExport.h>
#include <VEKSystem/VEKUnicodeString.h>

class VEKSYSTEM_EXPORT VEKMsgCatalog {
 public:
  /// The text of iKey in catalog iCatalog, with /P1 ... /Pn replaced by the
  /// iParamCount texts of iParams. A key the catalog lacks (or a catalog that
  /// does not exist) gives iDefault, or the key itself when iDefault is empty.
  /// iReserved is null.
  static VEKUnicodeString BuildMessage(const VEKString& iCatalog, const VEKString& iKey,
                                       const VEKUnicodeString* iParams, int iParamCount,
                                       const VEKUnicodeString& iDefault, const void* iReserved);
};

#endif  // VEKSYSTEM_VEKMSGCATALOG_H
