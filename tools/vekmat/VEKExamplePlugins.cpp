/*
 * Maps short plugin names to library files through a fixed table and looks for those files in the
 * directories that VEKInstallLayout gives. The lookups and both texts read the same table, so a
 * new row shows up in them without further change.
 */
#include "VEKExamplePlugins.h"

#include <unistd.h>

#include "VEKInstallLayout.h"

namespace {

struct ExamplePlugin {
  const char* name;
  const char* file;
  const char* description;
};

// One row per example plugin under examples/.
const ExamplePlugin kExamples[] = {
    {"sample", "libVEKSampleDomain.so", "the example extension domain \"dsc_matref_rep_Sample\""},
    {"sample-services", "libVEKSampleServices.so",
     "the example provider of the visualisation refresh manager and the palette services"},
};

// Compares exactly, case included; the pointer leads into the static table, so it stays valid and
// must not be freed.
const ExamplePlugin* ExampleNamed(const std::string& iName) {
  for (const ExamplePlugin& example : kExamples)
    if (iName == example.name) return &example;
  return nullptr;
}

}  // namespace

bool VEKExamplePlugins::IsExample(const std::string& iName) {
  return ExampleNamed(iName) != nullptr;
}

std::string VEKExamplePlugins::Find(const std::string& iName, std::string& oWhere) {
  oWhere.clear();
  const ExamplePlugin* example = ExampleNamed(iName);
  if (example == nullptr) return std::string();
  for (const std::string& directory : VEKInstallLayout::PluginDirectories()) {
    const std::string path = directory + '/' + example->file;
    // F_OK asks only whether the path exists, not whether it can be loaded. On a hit, oWhere names
    // just the directories passed over before it.
    if (access(path.c_str(), F_OK) == 0) return path;
    oWhere += (oWhere.empty() ? "" : ", ") + directory;
  }
  return std::string();
}

std::string VEKExamplePlugins::Names() {
  std::string names;
  for (const ExamplePlugin& example : kExamples)
    names += (names.empty() ? "" : ", ") + std::string(example.name);
  return names;
}

std::string VEKExamplePlugins::List() {
  std::string list;
  for (const ExamplePlugin& example : kExamples)
    list += std::string("      ") + example.name + ": " + example.description + '\n';
  return list;
}
