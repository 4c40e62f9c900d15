/// @file
/// @class VEKMsgCatalog
/// Message catalogs: translated texts by catalog name and key.
///
/// A catalog NAME is read from the file NAME.nls in the directories listed in
/// VEK_MSGCATALOG_PATH (separated by ':'), then in the catalog directory
/// installed beside this library (PREFIX/share/VEKMatInterfaces/msgcatalog
/// for PREFIX/lib/libVEKSystem.so, found from where the library lies, so a
/// moved installation still finds it). The first directory holding NAME.nls as
/// a regular file wins; a directory, FIFO or device of that name is passed
/// over. Texts registered in-process (VEKSystemRegistration.h) take precedence
/// over files. A catalog name that is empty or holds '/', '\\', ".." or a NUL
/// names no file, so a caller's name can never reach outside those
/// directories.
///
/// File format, one entry per line: Key = "Text"; with \" \\ \n escapes in
/// the text. Blank lines and lines starting with // or # are ignored, and so
/// is a UTF-8 byte-order mark at the start of the file.
///
/// Threading: safe from several threads at once; a text already read takes a
/// shared lock only. A catalog file is read once per value of
/// VEK_MSGCATALOG_PATH, and read again when the value changes.
#ifndef VEKSYSTEM_VEKMSGCATALOG_H
#define VEKSYSTEM_VEKMSGCATALOG_H

#include <VEKSystem/VEKString.h>
#include <VEKSystem/VEKSystemExport.h>
#include <VEKSystem/VEKUnicodeString.h>

/// Translated texts of the message catalogs.
class VEKSYSTEM_EXPORT VEKMsgCatalog {
 public:
  /// The text of iKey in catalog iCatalog, with the markers /P1 ... /Pn
  /// replaced by the iParamCount texts of iParams (a marker takes the whole
  /// run of digits after /P; one that names no given parameter, such as /P10
  /// with two parameters or /P0, is left as written). A key the catalog lacks
  /// (or a catalog that does not exist) gives iDefault, or the key itself when
  /// iDefault is empty. iReserved is null. Throws std::bad_alloc when memory
  /// runs out; a catalog whose reading failed so is read again by the next
  /// call.
  static VEKUnicodeString BuildMessage(const VEKString& iCatalog, const VEKString& iKey,
                                       const VEKUnicodeString* iParams, int iParamCount,
                                       const VEKUnicodeString& iDefault, const void* iReserved);
};

#endif  // VEKSYSTEM_VEKMSGCATALOG_H
