/*
 * Finds the text of a message by catalog and key, then puts the parameters in place of its
 * markers. Registered texts are asked first, then the catalog file, then the caller's default; if
 * all fail, the bare key is the answer. Files are looked for along VEK_MSGCATALOG_PATH, parsed
 * line by line and kept in a mutex-guarded cache. The cache key includes the path's value, so
 * changing the variable leads to a fresh read.
 */
#include <VEKSystem/VEKMsgCatalog.h>

#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include <VEKSystem/VEKGetEnv.h>

#include "VEKPlatformInternals.h"

VEKCatalogTextTable& VEKCatalogTexts() {
  static VEKCatalogTextTable* const table = new VEKCatalogTextTable;
  return *table;
}

namespace {

using Catalog = std::map<std::string, std::string>;

// A catalog name is a file name, never a path: it must not reach outside
// the catalog directories.
bool IsSafeCatalogName(const std::string& iName) {
  // Two adjacent dots anywhere refuse the name, so even a..b is turned away, though it holds no
  // slash.
  return !iName.empty() && iName.find('/') == std::string::npos &&
         iName.find('\\') == std::string::npos && iName.find("..") == std::string::npos;
}

std::string Trim(const std::string& iText) {
  const std::size_t first = iText.find_first_not_of(" \t\r");
  if (first == std::string::npos) return std::string();
  const std::size_t last = iText.find_last_not_of(" \t\r");
  return iText.substr(first, last - first + 1);
}

// Parses one 'Key = "Text";' line; false for anything else.
bool ParseEntry(const std::string& iLine, std::string& oKey, std::string& oText) {
  const std::size_t equals = iLine.find('=');
  if (equals == std::string::npos) return false;
  oKey = Trim(iLine.substr(0, equals));
  std::size_t at = iLine.find_first_not_of(" \t", equals + 1);
  if (oKey.empty() || at == std::string::npos || iLine[at] != '"') return false;
  oText.clear();
  for (++at; at < iLine.size(); ++at) {
    const char c = iLine[at];
    // An unescaped quote ends the text; whatever follows it, the semicolon included, is ignored
    // and not required.
    if (c == '"') return true;
    if (c == '\\' && at + 1 < iLine.size()) {
      const char escaped = iLine[++at];
      oText += escaped == 'n' ? '\n' : escaped;
    } else {
      oText += c;
    }
  }
  return false;  // unterminated text
}

Catalog ReadCatalogFile(std::ifstream& ioFile) {
  Catalog catalog;
  std::string line, key, text;
  while (std::getline(ioFile, line)) {
    const std::string trimmed = Trim(line);
    if (trimmed.empty() || trimmed[0] == '#' || trimmed.compare(0, 2, "//") == 0) continue;
    // emplace keeps the entry already there, so the first of two lines with the same key wins.
    if (ParseEntry(trimmed, key, text)) catalog.emplace(key, text);
  }
  return catalog;
}

// The first NAME.nls on the search path, parsed; empty when there is none.
Catalog LoadCatalog(const std::string& iSearchPath, const std::string& iName) {
  std::size_t start = 0;
  // For the path a:b the loop takes 0 to 1, then 2 to 3, and stops at start 4, past the size of 3.
  while (start <= iSearchPath.size()) {
    std::size_t end = iSearchPath.find(':', start);
    if (end == std::string::npos) end = iSearchPath.size();
    const std::string directory = iSearchPath.substr(start, end - start);
    if (!directory.empty()) {
      std::ifstream file(directory + "/" + iName + ".nls");
      if (file) return ReadCatalogFile(file);
    }
    start = end + 1;
  }
  return Catalog();
}

class CatalogCache {
 public:
  std::shared_ptr<const Catalog> Get(const std::string& iName) {
    const char* path = VEKGetEnv("VEK_MSGCATALOG_PATH");
    std::pair<std::string, std::string> key(path != nullptr ? path : "", iName);
    {
      std::lock_guard<std::mutex> lock(_mutex);
      const auto found = _catalogs.find(key);
      if (found != _catalogs.end()) return found->second;
    }
    // Read with the lock released, so a slow disk does not hold up other lookups. A catalog not
    // found is stored as an empty one and is not looked for again under this path value.
    auto loaded = std::make_shared<const Catalog>(LoadCatalog(key.first, iName));
    std::lock_guard<std::mutex> lock(_mutex);
    // Two threads may have loaded the same catalog; emplace keeps the first one stored and both
    // return it.
    return _catalogs.emplace(std::move(key), std::move(loaded)).first->second;
  }

 private:
  std::mutex _mutex;
  std::map<std::pair<std::string, std::string>, std::shared_ptr<const Catalog>> _catalogs;
};

CatalogCache& Cache() {
  static CatalogCache* const cache = new CatalogCache;
  return *cache;
}

// One pass over the text, so that a parameter's own text is never scanned for
// markers. A marker is /P and the longest run of digits naming a parameter
// (1 to iParamCount, no leading zero): /P10 is not taken for /P1 and a zero.
std::string Substitute(const std::string& iText, const VEKUnicodeString* iParams, int iParamCount) {
  std::string result;
  std::size_t at = 0;
  for (std::size_t marker = iText.find("/P"); marker != std::string::npos;
       marker = iText.find("/P", at)) {
    result.append(iText, at, marker - at);
    std::size_t end = marker + 2;
    long long index = 0;
    if (end < iText.size() && iText[end] != '0') {
      for (; end < iText.size() && iText[end] >= '0' && iText[end] <= '9'; ++end) {
        const long long longer = index * 10 + (iText[end] - '0');
        // With 9 parameters, /P10 stops here at 10 > 9 and gives parameter 1 followed by the digit
        // 0; with 10 or more it gives parameter 10. Stopping also keeps the number from
        // overflowing, however many digits follow.
        if (longer > iParamCount) break;
        index = longer;
      }
    }
    // A marker without a valid number, such as /P0 or /Px, stays as text: /P is copied and end
    // still points just behind it.
    if (index > 0)
      result += iParams[index - 1].Text();
    else
      result.append("/P");
    at = end;
  }
  result.append(iText, at, std::string::npos);
  return result;
}

}  // namespace

VEKUnicodeString VEKMsgCatalog::BuildMessage(const VEKString& iCatalog, const VEKString& iKey,
                                             const VEKUnicodeString* iParams, int iParamCount,
                                             const VEKUnicodeString& iDefault, const void*) {
  // With a count of 0 every marker fails the range check and is copied unchanged.
  if (iParams == nullptr) iParamCount = 0;
  const std::string& catalogName = iCatalog.Text();
  const std::string& key = iKey.Text();
  if (auto registered = VEKCatalogTexts().Find(std::make_pair(catalogName, key)))
    return VEKUnicodeString(Substitute(*registered, iParams, iParamCount));
  if (IsSafeCatalogName(catalogName)) {
    const std::shared_ptr<const Catalog> catalog = Cache().Get(catalogName);
    const auto found = catalog->find(key);
    if (found != catalog->end())
      return VEKUnicodeString(Substitute(found->second, iParams, iParamCount));
  }
  if (!iDefault.IsEmpty())
    return VEKUnicodeString(Substitute(iDefault.Text(), iParams, iParamCount));
  return VEKUnicodeString(key);
}
