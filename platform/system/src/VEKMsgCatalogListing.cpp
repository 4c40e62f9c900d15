// The catalog search path as VEKMsgCatalogCache walks it, for tools: the
// directories of VEK_MSGCATALOG_PATH, then those installed beside this
// library (VEK_CATALOG_DIRS_BESIDE_LIBRARY, relative to the library's real
// directory).
#include <VEKSystem/VEKRegistrationListing.h>

#include <dlfcn.h>

#include <cstdlib>
#include <memory>
#include <string_view>

#include <VEKSystem/VEKGetEnv.h>

#ifndef VEK_CATALOG_DIRS_BESIDE_LIBRARY
#error "VEK_CATALOG_DIRS_BESIDE_LIBRARY must give the catalog directories relative to the library"
#endif

namespace {

// An object of this library, whose address dladdr maps to the library's file.
const char kLibraryAnchor = 0;

void AddEach(std::string_view iList, const std::string& iBase, bool iFromVariable,
             std::vector<VEKMsgCatalogDirectory>& ioDirectories) {
  while (!iList.empty()) {
    const std::size_t colon = iList.find(':');
    const std::string_view entry = iList.substr(0, colon);
    if (!entry.empty())
      ioDirectories.push_back(
          {(entry.front() == '/' ? std::string() : iBase) + std::string(entry), iFromVariable});
    if (colon == std::string_view::npos) break;
    iList.remove_prefix(colon + 1);
  }
}

}  // namespace

std::vector<VEKMsgCatalogDirectory> VEKListMsgCatalogDirectories() {
  std::vector<VEKMsgCatalogDirectory> directories;
  if (const char* variable = VEKGetEnv("VEK_MSGCATALOG_PATH"))
    AddEach(variable, std::string(), true, directories);
  Dl_info info;
  if (dladdr(&kLibraryAnchor, &info) == 0 || info.dli_fname == nullptr) return directories;
  std::string library = info.dli_fname;
  const std::unique_ptr<char, void (*)(void*)> real(realpath(info.dli_fname, nullptr), &std::free);
  if (real) library = real.get();
  const std::size_t slash = library.rfind('/');
  if (slash == std::string::npos) return directories;
  AddEach(VEK_CATALOG_DIRS_BESIDE_LIBRARY, library.substr(0, slash + 1), false, directories);
  return directories;
}
