// The catalog search path for tools: the directories the catalog reader
// tries, each marked by where it came from.
#include <VEKSystem/VEKRegistrationListing.h>

#include <VEKSystem/VEKMsgCatalog.h>

#include "catalogs/VEKMsgCatalogSearchPath.h"

std::vector<VEKMsgCatalogDirectory> VEKListMsgCatalogDirectories() {
  // The plugins' directories are taken first: one loaded meanwhile then
  // counts as the variable's rather than hiding one of them.
  const std::size_t plugins = VEKLoadedPlugins::CatalogDirectories().size();
  const std::vector<std::string> searched = VEKMsgCatalog::SearchDirectories();
  const std::size_t installed = VEKMsgCatalogSearchPath::InstalledCount() + plugins;
  const std::size_t fromVariable = searched.size() > installed ? searched.size() - installed : 0;
  std::vector<VEKMsgCatalogDirectory> directories;
  directories.reserve(searched.size());
  for (std::size_t i = 0; i < searched.size(); ++i)
    directories.push_back({searched[i], i < fromVariable});
  return directories;
}
