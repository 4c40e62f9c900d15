// Writes a message catalog file decoded from the fuzzer's bytes, asks
// VEKMsgCatalog::BuildMessage for texts of it with arbitrary catalog names,
// keys, parameters and default texts, and compares each answer with a small
// reference model of the file format and the substitution rules. The first
// answer that differs stops the run.
//
// The file is always CATALOG.nls in one temporary directory made for the
// process; the input's own catalog names are only ever passed to
// BuildMessage, so the fuzzer writes nothing outside that directory.
//
// The model knows what the decoder wrote: the entries of the file when every
// line is blank, a comment, a line without '=' or a 'Key = "Text";' entry,
// each ended by "\n", "\r\n" or a lone "\r" (a line end the format accepts
// wherever it stands, so no text or comment of a well-formed file holds one);
// then the answer must equal the model's. A file holding arbitrary bytes is
// checked more loosely: a key that does not occur in it gives the default.
// A name that may not name a file (empty, '/', '\\', "..", NUL) must give the
// default whatever the file holds.
//
// Single-threaded: libFuzzer calls LLVMFuzzerTestOneInput from one thread.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <VEKSystem/VEKMsgCatalog.h>

#include "VEKFuzzInput.h"

#ifndef VEK_CATALOG_DIR
#error "VEK_CATALOG_DIR must give the build tree's message catalog directory"
#endif

namespace {

// The one catalog the fuzzer writes; no installed catalog has this name.
const std::string kCatalog = "VEKFuzzCatalog";

// Keys that the inputs pick by number, so that entries and questions meet.
const char* const kKeys[] = {"Msg", "Msg2", "Title", "A"};

struct Process {
  std::string directory;
  std::string file;  // directory/CATALOG.nls
  // The catalog cache is kept per value of VEK_MSGCATALOG_PATH and dropped
  // when the value changes. Each input switches between these two spellings
  // of the same directory, so the file is read afresh every time while the
  // cache holds at most one search path's entries. A fresh spelling per input
  // would do the same for the cache, but the C library keeps every distinct
  // value setenv was given (a pointer from getenv may still be in use), so
  // the process would grow without bound over a long run.
  std::string spellings[2];
  unsigned next = 0;
  std::set<std::string> installed;  // the catalogs beside the library
};

Process& TheProcess() {
  static Process process;
  return process;
}

void RemoveFile() {
  const Process& process = TheProcess();
  unlink(process.file.c_str());
  rmdir(process.file.c_str());
}

void RemoveDirectory() {
  RemoveFile();
  rmdir(TheProcess().directory.c_str());
}

// Bytes as printable text, for the messages.
std::string Show(const std::string& iText) {
  std::string shown = "\"";
  for (const char c : iText) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7f && c != '"' && c != '\\') {
      shown += c;
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
      shown += escaped;
    }
  }
  return shown + "\"";
}

// The catalog file as the decoder wrote it.
struct Catalog {
  enum class Kind { kFile, kMissing, kDirectory };
  Kind kind = Kind::kFile;
  // Only blank lines, comments, lines without '=' and entries.
  bool wellFormed = true;
  std::vector<std::pair<std::string, std::string>> entries;  // in file order
  std::string bytes;
};

// Up to three of iChars (NUL-terminated, at most four), from one byte.
std::string Blanks(VEKFuzzInput& ioInput, const char* iChars) {
  const unsigned choice = ioInput.Byte();
  const std::size_t count = std::char_traits<char>::length(iChars);
  std::string blanks;
  for (unsigned i = 0, bits = choice >> 2; i < choice % 4; ++i, bits /= count)
    blanks += iChars[bits % count];
  return blanks;
}

// A text of a few pieces: arbitrary bytes, markers /P and digits, the bytes
// the file format escapes, and lone '/' and 'P' that join into markers.
std::string DecodeText(VEKFuzzInput& ioInput) {
  std::string text;
  for (unsigned pieces = ioInput.Byte() % 6; pieces > 0; --pieces) {
    const unsigned piece = ioInput.Byte();
    switch (piece % 4) {
      case 0:
        text += ioInput.Text(8);
        break;
      case 1:
        text += "/P";
        for (unsigned digits = (piece >> 2) % 4; digits > 0; --digits)
          text += static_cast<char>('0' + ioInput.Byte() % 10);
        break;
      case 2:
        text += "\"\\\n"[(piece >> 2) % 3];
        break;
      default:
        text += (piece >> 2) % 2 ? '/' : 'P';
        break;
    }
  }
  return text;
}

// A key of an entry: no blank or control byte, no '=' or '"', and not read
// as a comment.
std::string DecodeKey(VEKFuzzInput& ioInput) {
  const unsigned choice = ioInput.Byte();
  if (choice % 4 < 2) return kKeys[(choice >> 2) % 4];
  std::string key = ioInput.Text(12);
  for (char& c : key) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7f || c == '=' || c == '"') c = 'k';
  }
  // Nor taken for the byte-order mark when it opens the file.
  if (key.empty() || key[0] == '#' || key.compare(0, 2, "//") == 0 ||
      key.compare(0, 3, "\xEF\xBB\xBF") == 0)
    key.insert(0, "k");
  return key;
}

// The text of an entry as the file writes it: \" \\ and \n escaped.
std::string Escape(const std::string& iText) {
  std::string escaped;
  for (const char c : iText) {
    if (c == '"' || c == '\\') {
      escaped += '\\';
      escaped += c;
    } else if (c == '\n') {
      escaped += "\\n";
    } else {
      escaped += c;
    }
  }
  return escaped;
}

// Both line ends out of a line's body: a '\r' or '\n' in it would end it.
void NoLineEnds(std::string& ioBody, char iInstead) {
  for (char& c : ioBody)
    if (c == '\n' || c == '\r') c = iInstead;
}

// One 'Key = "Text";' line, with blanks around its parts; what it defines is
// added to ioCatalog when iDefines. A '\n' of the text is escaped; a '\r'
// cannot be, so the text holds none.
std::string EntryLine(VEKFuzzInput& ioInput, Catalog& ioCatalog, bool iDefines) {
  std::string line = Blanks(ioInput, " \t");
  const std::string key = DecodeKey(ioInput);
  std::string text = DecodeText(ioInput);
  for (char& c : text)
    if (c == '\r') c = ' ';
  // One read a statement: the order of reads must not depend on the compiler.
  line += key;
  line += Blanks(ioInput, " \t");
  line += '=';
  line += Blanks(ioInput, " \t");
  line += '"' + Escape(text) + "\";";
  line += Blanks(ioInput, " \t");
  if (iDefines) ioCatalog.entries.emplace_back(key, text);
  return line;
}

Catalog DecodeCatalog(VEKFuzzInput& ioInput) {
  Catalog catalog;
  const unsigned head = ioInput.Byte();
  if (head % 8 == 6) catalog.kind = Catalog::Kind::kMissing;
  if (head % 8 == 7) catalog.kind = Catalog::Kind::kDirectory;
  if (catalog.kind != Catalog::Kind::kFile) return catalog;
  if (head & 0x08) catalog.bytes = "\xEF\xBB\xBF";
  const unsigned lines = ioInput.Byte() % 17;
  for (unsigned i = 0; i < lines; ++i) {
    const unsigned kind = ioInput.Byte();
    switch (kind % 8) {
      case 0:
        catalog.bytes += Blanks(ioInput, " \t\r");
        break;
      case 1: {
        // A comment, sometimes of an entry that must stay commented out.
        catalog.bytes += Blanks(ioInput, " \t");
        catalog.bytes += (kind >> 3) % 2 ? "#" : "//";
        if ((kind >> 4) % 2) {
          catalog.bytes += EntryLine(ioInput, catalog, false);
        } else {
          std::string body = ioInput.Text(24);
          NoLineEnds(body, ' ');
          catalog.bytes += body;
        }
        break;
      }
      case 2: {
        // No '=', so no entry, whatever else it holds.
        std::string junk = ioInput.Text(24);
        NoLineEnds(junk, '"');
        for (char& c : junk)
          if (c == '=') c = '"';
        catalog.bytes += junk;
        break;
      }
      case 3:
        // Anything at all, line breaks included.
        catalog.bytes += ioInput.Text(48);
        catalog.wellFormed = false;
        break;
      default:
        catalog.bytes += EntryLine(ioInput, catalog, true);
        break;
    }
    const bool lastLine = i + 1 == lines;
    if (!lastLine || !(head & 0x10))
      catalog.bytes += (kind & 0x80) ? "\r\n" : (kind & 0x40) ? "\r" : "\n";
  }
  return catalog;
}

// Replaces the catalog file by what iCatalog says.
void WriteCatalog(const Catalog& iCatalog) {
  const Process& process = TheProcess();
  RemoveFile();
  if (iCatalog.kind == Catalog::Kind::kMissing) return;
  if (iCatalog.kind == Catalog::Kind::kDirectory) {
    if (mkdir(process.file.c_str(), 0700) != 0) {
      std::perror(process.file.c_str());
      std::abort();
    }
    return;
  }
  const int fd = open(process.file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  std::size_t written = 0;
  while (fd >= 0 && written < iCatalog.bytes.size()) {
    const ssize_t got = write(fd, iCatalog.bytes.data() + written, iCatalog.bytes.size() - written);
    if (got <= 0) break;
    written += static_cast<std::size_t>(got);
  }
  if (fd < 0 || written != iCatalog.bytes.size() || close(fd) != 0) {
    std::perror(process.file.c_str());
    std::abort();
  }
}

// A catalog name: mostly the catalog written, sometimes arbitrary bytes, the
// catalog's name inside other bytes, or names that would reach the file if
// they were taken as paths.
std::string DecodeName(VEKFuzzInput& ioInput) {
  const unsigned choice = ioInput.Byte();
  const std::string base = std::filesystem::path(TheProcess().directory).filename().string();
  switch (choice % 8) {
    case 4:
      return ioInput.Text(16);
    case 5: {
      std::string name = ioInput.Text(4) + kCatalog;
      return name + ioInput.Text(4);
    }
    case 6:
    case 7: {
      const std::string reaching[] = {
          "./" + kCatalog,
          "../" + base + "/" + kCatalog,
          kCatalog + std::string(".nls\0", 5),
          kCatalog + std::string(".nls\0", 5) + ioInput.Text(4),
          "..\\" + base + "\\" + kCatalog,
          kCatalog + "/",
          "..",
          std::string(),
      };
      return reaching[(choice >> 3) % 8];
    }
    default:
      return kCatalog;
  }
}

std::string DecodeQuestionKey(VEKFuzzInput& ioInput, const Catalog& iCatalog) {
  const unsigned choice = ioInput.Byte();
  switch (choice % 4) {
    case 0:
    case 1:
      if (!iCatalog.entries.empty())
        return iCatalog.entries[(choice >> 2) % iCatalog.entries.size()].first;
      return kKeys[0];
    case 2:
      return kKeys[(choice >> 2) % 4];
    default:
      return ioInput.Text(12);
  }
}

// The model of the rules.

bool SafeName(const std::string& iName) {
  if (iName.empty()) return false;
  for (const char c : iName)
    if (c == '/' || c == '\\' || c == '\0') return false;
  return iName.find("..") == std::string::npos;
}

// /Pk becomes parameter k when k is one of 1 ... n written as such; any other
// /P and its digits stay as they are. Parameters are never scanned.
std::string Substitute(const std::string& iText, const std::vector<std::string>& iParams) {
  std::string result;
  std::size_t at = 0;
  while (at < iText.size()) {
    if (iText.compare(at, 2, "/P") != 0) {
      result += iText[at++];
      continue;
    }
    std::size_t end = at + 2;
    while (end < iText.size() && iText[end] >= '0' && iText[end] <= '9') ++end;
    const std::string digits = iText.substr(at + 2, end - at - 2);
    const std::string* param = nullptr;
    for (std::size_t k = 1; k <= iParams.size(); ++k)
      if (digits == std::to_string(k)) param = &iParams[k - 1];
    result += param != nullptr ? *param : iText.substr(at, end - at);
    at = end;
  }
  return result;
}

struct Question {
  std::string name;
  std::string key;
  std::vector<std::string> params;  // given to BuildMessage, extras included
  int count = 0;                    // how many of them the call names
  std::string defaultText;
};

Question DecodeQuestion(VEKFuzzInput& ioInput, const Catalog& iCatalog, bool iFirst) {
  Question question;
  question.name = iFirst ? kCatalog : DecodeName(ioInput);
  question.key = DecodeQuestionKey(ioInput, iCatalog);
  const unsigned params = ioInput.Byte();
  question.count = static_cast<int>(params % 5);
  // Sometimes one text more than the call names: it must stay unused.
  const unsigned given = params % 5 + (params / 5) % 2;
  for (unsigned i = 0; i < given; ++i) question.params.push_back(DecodeText(ioInput));
  if (ioInput.Byte() % 2) question.defaultText = DecodeText(ioInput);
  return question;
}

[[noreturn]] void Diverge(const char* iWhat, const Question& iQuestion, const Catalog& iCatalog,
                          const std::string& iGot, const std::string& iWant) {
  std::fprintf(stderr,
               "catalog divergence: %s\n  name %s, key %s, %d of %zu parameters, default %s\n"
               "  file %s\n  BuildMessage %s\n  model        %s\n",
               iWhat, Show(iQuestion.name).c_str(), Show(iQuestion.key).c_str(), iQuestion.count,
               iQuestion.params.size(), Show(iQuestion.defaultText).c_str(),
               iCatalog.kind == Catalog::Kind::kFile      ? Show(iCatalog.bytes).c_str()
               : iCatalog.kind == Catalog::Kind::kMissing ? "(none)"
                                                          : "(a directory)",
               Show(iGot).c_str(), Show(iWant).c_str());
  std::abort();
}

void Check(const Question& iQuestion, const Catalog& iCatalog) {
  std::vector<VEKUnicodeString> params;
  for (const std::string& param : iQuestion.params) params.emplace_back(param);
  const std::string got =
      VEKMsgCatalog::BuildMessage(VEKString(iQuestion.name), VEKString(iQuestion.key),
                                  params.empty() ? nullptr : params.data(), iQuestion.count,
                                  VEKUnicodeString(iQuestion.defaultText), nullptr)
          .Text();

  const std::vector<std::string> named(iQuestion.params.begin(),
                                       iQuestion.params.begin() + iQuestion.count);
  const std::string fallback =
      iQuestion.defaultText.empty() ? iQuestion.key : Substitute(iQuestion.defaultText, named);

  if (!SafeName(iQuestion.name)) {
    if (got != fallback)
      Diverge("a name that is no file name gave a text", iQuestion, iCatalog, got, fallback);
    return;
  }
  if (iQuestion.name != kCatalog) {
    // Only a catalog installed beside the library can answer; the unit
    // tests read those.
    if (TheProcess().installed.count(iQuestion.name) != 0) return;
    if (got != fallback)
      Diverge("a catalog that does not exist gave a text", iQuestion, iCatalog, got, fallback);
    return;
  }
  if (iCatalog.kind != Catalog::Kind::kFile) {
    if (got != fallback)
      Diverge("a catalog that is no regular file gave a text", iQuestion, iCatalog, got, fallback);
    return;
  }
  if (!iCatalog.wellFormed) {
    const bool mayBeFound =
        !iQuestion.key.empty() && iCatalog.bytes.find(iQuestion.key) != std::string::npos;
    if (!mayBeFound && got != fallback)
      Diverge("a key absent from the file gave a text", iQuestion, iCatalog, got, fallback);
    return;
  }
  // The file's order decides nothing the format defines: of a key written
  // twice, either text may be the answer.
  std::vector<std::string> wanted;
  for (const auto& [key, text] : iCatalog.entries)
    if (key == iQuestion.key) wanted.push_back(Substitute(text, named));
  if (wanted.empty()) wanted.push_back(fallback);
  for (const std::string& want : wanted)
    if (got == want) return;
  Diverge("the answer is not the file's", iQuestion, iCatalog, got, wanted.front());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Process& process = TheProcess();
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern =
      std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/VEKMsgCatalogFuzzer.XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) {
    std::perror(pattern.c_str());
    std::abort();
  }
  process.directory = pattern;
  process.file = pattern + "/" + kCatalog + ".nls";
  process.spellings[0] = pattern;
  process.spellings[1] = pattern + "/";
  std::atexit(RemoveDirectory);

  for (const auto& entry : std::filesystem::directory_iterator(VEK_CATALOG_DIR)) {
    if (entry.path().extension() == ".nls") process.installed.insert(entry.path().stem().string());
  }
  if (process.installed.count(kCatalog) != 0) {
    std::fprintf(stderr, "an installed catalog is called %s\n", kCatalog.c_str());
    std::abort();
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* iData, std::size_t iSize) {
  Process& process = TheProcess();
  VEKFuzzInput input(iData, iSize);
  const Catalog catalog = DecodeCatalog(input);
  WriteCatalog(catalog);
  // The first question names the catalog written, so the cache sees every
  // new spelling and the next input's spelling always differs from it.
  setenv("VEK_MSGCATALOG_PATH", process.spellings[process.next].c_str(), 1);
  process.next = 1 - process.next;
  const unsigned questions = 1 + input.Byte() % 4;
  for (unsigned i = 0; i < questions; ++i) Check(DecodeQuestion(input, catalog, i == 0), catalog);
  return 0;
}
