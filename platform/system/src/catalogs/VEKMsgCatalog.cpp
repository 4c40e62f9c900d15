#include <VEKSystem/VEKMsgCatalog.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "catalogs/VEKCatalogTextTable.h"
#include "catalogs/VEKMsgCatalogCache.h"

namespace {
VEKLibraryTable<VEKCatalogTextTable> gCatalogTexts;
}  // namespace

VEKLibraryTable<VEKCatalogTextTable>& VEKCatalogTextStore() { return gCatalogTexts; }

void VEKLeaveCatalogTables() noexcept {
  gCatalogTexts.Leave();
  VEKMsgCatalogCache::Leave();
  VEKLoadedPlugins::Leave();
}

namespace {

// A catalog name is a file name, never a path: it must not reach outside
// the catalog directories, nor be cut short at a NUL on its way to the
// system (which would open a file without the ".nls" ending).
bool IsSafeCatalogName(const std::string& iName) {
  if (iName.empty()) return false;
  char previous = '\0';
  for (const char c : iName) {
    if (c == '/' || c == '\\' || c == '\0' || (c == '.' && previous == '.')) return false;
    previous = c;
  }
  return true;
}

// One pass over the text, so that a parameter's own text is never scanned for
// markers. A marker is /P and the whole run of digits after it; it is replaced
// when it names a given parameter (1 to iParamCount, no leading zero) and left
// as written otherwise: with two parameters, /P10 stays /P10.
std::string Substitute(const std::string& iText, const VEKUnicodeString* iParams, int iParamCount) {
  if (iParamCount == 0 || iText.find("/P") == std::string::npos) return iText;
  std::string result;
  std::size_t at = 0;
  for (std::size_t marker = iText.find("/P"); marker != std::string::npos;
       marker = iText.find("/P", at)) {
    result.append(iText, at, marker - at);
    const std::size_t digits = marker + 2;
    std::size_t end = digits;
    long long index = 0;
    for (; end < iText.size() && iText[end] >= '0' && iText[end] <= '9'; ++end)
      if (index <= iParamCount) index = index * 10 + (iText[end] - '0');
    const bool named = end > digits && iText[digits] != '0' && index <= iParamCount;
    if (named)
      result += iParams[index - 1].Text();
    else
      result.append(iText, marker, end - marker);
    at = end;
  }
  result.append(iText, at, std::string::npos);
  return result;
}

// The registered text of iProbe with the parameters put in; empty when none
// is registered (any more).
__attribute__((noinline)) std::optional<VEKUnicodeString> RegisteredText(
    const VEKCatalogTextTable& iTable, const VEKCatalogTextKeyLess::Probe& iProbe,
    const VEKUnicodeString* iParams, int iParamCount) {
  std::optional<VEKUnicodeString> text;
  iTable.Visit(
      iProbe,
      [&](const std::unique_ptr<VEKCatalogTextEntry>& iEntry) {
        text.emplace(Substitute(iEntry->text, iParams, iParamCount));
        return true;
      },
      false);
  return text;
}

// The answer of the catalog files through the cache: the text found with
// the parameters put in, or else the default text, or else the key. Every
// path builds its answer in the caller's place.
__attribute__((noinline)) VEKUnicodeString FromCache(
    VEKMsgCatalogCache& iCache, const std::string& iCatalog, const std::string& iKey,
    const VEKUnicodeString* iParams, int iParamCount, const VEKUnicodeString& iDefault) {
  const auto withParameters = [&](const std::string& iText) {
    return VEKUnicodeString(Substitute(iText, iParams, iParamCount));
  };
  // The name's check is only needed before it reaches the file system: a name
  // the cache knows passed it when it was first looked for.
  return iCache.UseText(iCatalog, iKey, IsSafeCatalogName, [&](const VEKUnicodeString* iText) {
    if (iText != nullptr) {
      if (iParamCount == 0) return *iText;
      return withParameters(iText->Text());
    }
    if (!iDefault.IsEmpty()) return withParameters(iDefault.Text());
    return VEKUnicodeString(iKey);
  });
}

}  // namespace

VEKUnicodeString VEKMsgCatalog::BuildMessage(const VEKString& iCatalog, const VEKString& iKey,
                                             const VEKUnicodeString* iParams, int iParamCount,
                                             const VEKUnicodeString& iDefault, const void*) {
  if (iParams == nullptr) iParamCount = 0;
  const std::string& catalogName = iCatalog.Text();
  const std::string& key = iKey.Text();
  // Texts registered in-process take precedence. Whether there is one is
  // asked first, so that a call without one builds nothing for it; one
  // removed between the two lookups is as if removed before the call.
  if (const VEKCatalogTextTable* registered = VEKCatalogTextStore().Find()) {
    const VEKCatalogTextKeyLess::Probe probe(catalogName, key);
    if (registered->Visit(
            probe, [](const std::unique_ptr<VEKCatalogTextEntry>&) { return true; }, false)) {
      std::optional<VEKUnicodeString> text =
          RegisteredText(*registered, probe, iParams, iParamCount);
      if (text) return std::move(*text);
    }
  }
  VEKMsgCatalogCache& cache = VEKMsgCatalogCache::Get();
  // The common case first: a text of a catalog this thread found lately,
  // copied once into the caller's place.
  if (const VEKUnicodeString* text = cache.TextFoundLast(catalogName, key)) {
    if (iParamCount == 0) return *text;
    return VEKUnicodeString(Substitute(text->Text(), iParams, iParamCount));
  }
  return FromCache(cache, catalogName, key, iParams, iParamCount, iDefault);
}

std::vector<std::string> VEKMsgCatalog::SearchDirectories() {
  VEKMsgCatalogSearchPath::Directories directories = VEKMsgCatalogCache::CurrentDirectories();
  return std::move(static_cast<std::vector<std::string>&>(directories));
}
