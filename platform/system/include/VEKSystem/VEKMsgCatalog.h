/// @file
/// @class VEKMsgCatalog
/// Message catalogs: translated texts by catalog name and key.
///
/// A catalog NAME is read from the file NAME.nls in the directories listed in
/// VEK_MSGCATALOG_PATH (separated by ':', empty entries skipped), then in the
/// catalog directory installed beside this library
/// (PREFIX/share/VEKMatInterfaces/msgcatalog for PREFIX/lib/libVEKSystem.so,
/// found from where the library lies, so a moved installation still finds
/// it), then the folder msgcatalog beside each plugin loaded with
/// VEKLoadPlugin (VEKPlugin.h), in load order, while it is loaded;
/// SearchDirectories gives that order. The first directory holding
/// NAME.nls as a regular file of at most kMaxFileBytes wins; a directory,
/// FIFO or device of that name, and a larger file, are passed over as no
/// catalog. Texts registered in-process (VEKSystemRegistration.h) take
/// precedence over files. A catalog name that is empty or holds '/', '\\',
/// ".." or a NUL names no file, so a caller's name can never reach outside
/// those directories.
///
/// A relative directory of VEK_MSGCATALOG_PATH is taken from the working
/// directory at the time the variable's value is first used: changing the
/// working directory afterwards changes no directory searched, until the
/// variable takes another value.
///
/// File format, one entry per line: Key = "Text"; with \" \\ \n escapes in
/// the text. A line ends at a line feed, a carriage return and line feed, or
/// a lone carriage return (LF, CR LF, CR: Unix, Windows and old Mac files).
/// Blank lines and lines starting with // or # are ignored, and so is a UTF-8
/// byte-order mark at the start of the file.
///
/// Caching: a catalog file is read once per value of VEK_MSGCATALOG_PATH, and
/// read again when the value changes. A file that changes while it is read
/// (its device, inode, size or modification time differ at the end, or its
/// path names another file by then) is read again; one that keeps changing
/// answers the call from its last read and is not kept, so the next call
/// reads it again.
///
/// The environment: the variable is not looked up on every call. A call sees
/// the value of the last lookup while `environ`, the pointer and text of the
/// variable's entry in it and, when the variable is unset, the number of
/// entries and the pointer and text of the last one stay the same; setenv,
/// unsetenv and putenv always change one of them (a new putenv string at the
/// address of a freed one, or one rewritten in place, changes the text), so
/// changes made through them are seen by the next call. A program that edits
/// `environ` by hand must do likewise: add or remove an entry by changing the
/// array's length or by installing a new array.
///
/// Threading: safe from several threads at once, but, like getenv, not while
/// another thread changes the environment. A text already read takes a
/// shared lock only, and no lock when the thread used the same catalog in
/// its last lookups.
#ifndef VEKSYSTEM_VEKMSGCATALOG_H
#define VEKSYSTEM_VEKMSGCATALOG_H

#include <cstddef>
#include <string>
#include <vector>

#include <VEKSystem/VEKString.h>
#include <VEKSystem/VEKSystemExport.h>
#include <VEKSystem/VEKUnicodeString.h>

/// Translated texts of the message catalogs.
class VEKSYSTEM_EXPORT VEKMsgCatalog {
 public:
  /// The largest catalog file read, in bytes (16 MiB): a larger file counts
  /// as no catalog, and the search goes on to the next directory.
  static constexpr std::size_t kMaxFileBytes = std::size_t{16} << 20;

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

  /// The directories searched for catalog files, in the order they are
  /// tried: those of VEK_MSGCATALOG_PATH as its value reads now (relative
  /// ones taken from the working directory now), then the catalog
  /// directories beside this library, then the plugins' folders. A
  /// directory may be missing. Throws
  /// std::bad_alloc when memory runs out.
  static std::vector<std::string> SearchDirectories();
};

#endif  // VEKSYSTEM_VEKMSGCATALOG_H
