// vekmat catalogs: the message catalog search path in order, for each catalog
// the file that answers and the copies it shadows, and each file's problems as
// FILE:LINE; with NAME, that catalog's keys and texts, and for VEKMDI the keys
// of the built-in domains it lacks. Any problem makes the exit status 1.
#include <dirent.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <VEKMatInterfaces/VEKMDIKnownNames.h>
#include <VEKSystem/VEKRegistrationListing.h>

#include "VEKCatalogFileCheck.h"
#include "VEKCommandOptions.h"
#include "VEKInspectorCommands.h"
#include "VEKJsonWriter.h"
#include "VEKTextTable.h"
#include "VEKUtf8.h"

namespace {

// Gathers the message catalogs found along the search path and reports them as text or JSON. Run
// validates the arguments, fetches the path and passes it to CollectCatalogs, which groups the
// files by catalog name, checks every copy and picks the one that answers. WriteJson or WriteText
// then prints that same result. The order of the search path has to survive the grouping, since it
// decides which copy answers and which are shadowed. The exit status is worked out after printing,
// so a run that fails on a problem still shows the full report.
const char kSuffix[] = ".nls";

// A line of 0 means the problem concerns the file as a whole; Location then leaves the number out.
struct Problem {
  std::string file;
  std::size_t line;
  std::string text;
};

struct Catalog {
  std::string name;
  std::string file;                  // the one that answers; empty when none does
  std::vector<std::string> shadows;  // the copies after it in the search path
  // Holds the problems of all copies, shadowed ones included, so a fault in a file that does not
  // answer still makes the exit status 1.
  std::vector<Problem> problems;
  std::vector<std::pair<std::string, std::string>> texts;  // of the answering file
};

// The catalog files of iDirectory by catalog name.
std::map<std::string, std::string> FilesIn(const std::string& iDirectory) {
  std::map<std::string, std::string> files;
  DIR* directory = opendir(iDirectory.c_str());
  // A directory that cannot be opened counts as having no catalogs and is not reported as a
  // problem.
  if (directory == nullptr) return files;
  while (const dirent* entry = readdir(directory)) {
    // Copied at once, because the next readdir may overwrite the entry.
    const std::string name = entry->d_name;
    // The array's size includes the closing NUL, so sizeof kSuffix - 1 is 4. A file called just
    // ".nls" is skipped since its catalog name would be empty; "VEKMDI.nls" has 10 characters and
    // yields the first 6, "VEKMDI".
    if (name.size() <= sizeof kSuffix - 1 ||
        name.compare(name.size() - (sizeof kSuffix - 1), std::string::npos, kSuffix) != 0)
      continue;
    files.emplace(name.substr(0, name.size() - (sizeof kSuffix - 1)), iDirectory + '/' + name);
  }
  closedir(directory);
  return files;
}

// Returns the catalogs sorted by name, whatever order readdir gave. An empty iOnly takes them all;
// otherwise the result has at most one element.
std::vector<Catalog> CollectCatalogs(const std::vector<VEKMsgCatalogDirectory>& iPath,
                                     const std::string& iOnly) {
  std::map<std::string, std::vector<std::string>> copies;  // by name, in search order
  for (const VEKMsgCatalogDirectory& directory : iPath) {
    // Directories are visited in search order, so a name found in the first and third directory
    // gets its copies listed in that order.
    for (const auto& file : FilesIn(directory.path))
      if (iOnly.empty() || file.first == iOnly) copies[file.first].push_back(file.second);
  }
  std::vector<Catalog> catalogs;
  for (const auto& named : copies) {
    Catalog catalog{named.first, {}, {}, {}, {}};
    for (const std::string& path : named.second) {
      const VEKCatalogFileCheck check = VEKCatalogFileCheck::Check(path);
      for (const VEKCatalogFileCheck::Problem& problem : check.problems)
        catalog.problems.push_back({path, problem.line, problem.text});
      // The first readable copy answers, and whatever follows it is a shadow, readable or not.
      // With copies unreadable, readable, readable, the second becomes the file and the third a
      // shadow; the first shows up only through the problems its check gave.
      if (!catalog.file.empty()) {
        catalog.shadows.push_back(path);
      } else if (check.readable) {
        catalog.file = path;
        catalog.texts = check.texts;
      }
    }
    // The registry asks its catalog for each built-in domain's display name.
    if (catalog.name == VEKMDIKnownNames::kBuiltInCatalog && !catalog.file.empty()) {
      // Looks at the answering file's texts alone: a key present only in a shadowed copy still
      // counts as lacking. With no answering file this step is skipped.
      for (const VEKMDIKnownNames::BuiltInDomain& domain : VEKMDIKnownNames::kBuiltInDomains) {
        const char* const key = domain.nlsKey;
        const bool found = std::any_of(
            catalog.texts.begin(), catalog.texts.end(),
            [&](const std::pair<std::string, std::string>& iText) { return iText.first == key; });
        if (!found)
          catalog.problems.push_back(
              {catalog.file, 0, std::string("lacks the key '") + key + "' of a built-in domain"});
      }
    }
    catalogs.push_back(catalog);
  }
  return catalogs;
}

std::string Location(const Problem& iProblem) {
  return iProblem.line == 0 ? iProblem.file : iProblem.file + ':' + std::to_string(iProblem.line);
}

void WriteJson(const std::vector<VEKMsgCatalogDirectory>& iPath,
               const std::vector<Catalog>& iCatalogs, bool iWithTexts, std::ostream& oOut) {
  VEKJsonWriter json(oOut);
  json.BeginObject();
  json.ObjectsField("searchPath", iPath, [&](const VEKMsgCatalogDirectory& directory) {
    json.Field("directory", directory.path);
    json.Field("from", directory.fromVariable ? "VEK_MSGCATALOG_PATH" : "installed");
  });
  json.ObjectsField("catalogs", iCatalogs, [&](const Catalog& catalog) {
    json.Field("name", catalog.name);
    json.Field("file", catalog.file);
    json.StringsField("shadows", catalog.shadows);
    json.ObjectsField("problems", catalog.problems, [&](const Problem& problem) {
      json.Field("file", problem.file);
      json.Field("line", problem.line);
      json.Field("problem", problem.text);
    });
    // Leaves only this catalog's callback, so the other catalogs are still written. Without a NAME
    // the "texts" key is absent, not an empty list.
    if (!iWithTexts) return;
    json.ObjectsField("texts", catalog.texts, [&](const std::pair<std::string, std::string>& text) {
      json.Field("key", text.first);
      json.Field("text", text.second);
    });
  });
  json.EndObject();
}

void WriteText(const std::vector<VEKMsgCatalogDirectory>& iPath,
               const std::vector<Catalog>& iCatalogs, bool iWithTexts, std::ostream& oOut) {
  VEKTextTable path({"ORDER", "FROM", "DIRECTORY"});
  for (std::size_t i = 0; i < iPath.size(); ++i)
    path.AddRow({std::to_string(i + 1), iPath[i].fromVariable ? "VEK_MSGCATALOG_PATH" : "installed",
                 iPath[i].path});
  // Last, for a host that loads plugins with VEKLoadPlugin: each plugin's own folder.
  path.AddRow({std::to_string(iPath.size() + 1), "plugins",
               "<plugin's directory>/msgcatalog, for each plugin loaded, in load order"});
  path.Write(oOut);
  oOut << '\n';
  // The file that answers last on its line, and each copy it shadows on a
  // line of its own below, so that long paths do not widen the table.
  std::size_t nameWidth = std::string("CATALOG").size();
  // Measured on the escaped name because that is what gets printed, and by display width so that
  // the FILE column lines up.
  for (const Catalog& catalog : iCatalogs)
    nameWidth = std::max(nameWidth, VEKUtf8::DisplayWidth(VEKTextTable::Escape(catalog.name)));
  const auto pad = [&](const std::string& iText) {
    // Fills up to the widest name plus two spaces: with a width of 7, "VEKMDI" gets 3 spaces and
    // "CATALOG" gets 2. The text must not be wider than nameWidth + 2, or the unsigned subtraction
    // wraps to a huge count; the loop above ensures this for the names.
    return iText + std::string(nameWidth + 2 - VEKUtf8::DisplayWidth(iText), ' ');
  };
  oOut << pad("CATALOG") << "FILE\n";
  for (const Catalog& catalog : iCatalogs) {
    oOut << pad(VEKTextTable::Escape(catalog.name))
         << (catalog.file.empty() ? "(none readable)" : VEKTextTable::Escape(catalog.file)) << '\n';
    // Padding an empty text indents the line to the FILE column.
    for (const std::string& copy : catalog.shadows)
      oOut << pad("") << "shadows " << VEKTextTable::Escape(copy) << '\n';
  }
  // Shared by all catalogs, so one blank line sets off the whole problem list, and none is printed
  // when there are no problems.
  bool first = true;
  for (const Catalog& catalog : iCatalogs) {
    for (const Problem& problem : catalog.problems) {
      if (first) oOut << '\n';
      first = false;
      oOut << VEKTextTable::Escape(Location(problem)) << ": " << VEKTextTable::Escape(problem.text)
           << '\n';
    }
  }
  if (!iWithTexts) return;
  for (const Catalog& catalog : iCatalogs) {
    oOut << '\n';
    VEKTextTable texts({"KEY", "TEXT"});
    for (const auto& text : catalog.texts) texts.AddRow({text.first, text.second});
    texts.Write(oOut);
  }
}

int Run(const VEKCommandArgs& iArgs, std::ostream& oOut, std::ostream& oErr) {
  VEKCommandOptions options;
  std::string error;
  if (!options.Parse(iArgs, {"--json"}, VEKCommandOptions::kArguments, error)) {
    return kVEKCatalogsCommand.UsageError(oErr, error);
  }
  if (options.Arguments().size() > 1) {
    return kVEKCatalogsCommand.UsageError(oErr,
                                          "unexpected argument '" + options.Arguments()[1] + "'");
  }
  // An empty name stands for all catalogs from here on, and also turns off the listing of texts.
  const std::string name = options.Arguments().empty() ? std::string() : options.Arguments()[0];
  // Names are compared with file names inside a directory, which cannot contain a '/', so such an
  // argument could never match; a path given by mistake is rejected as a usage error.
  if (!name.empty() && name.find('/') != std::string::npos) {
    return kVEKCatalogsCommand.UsageError(oErr, "a catalog name has no '/': '" + name + "'");
  }
  const std::vector<VEKMsgCatalogDirectory> path = VEKListMsgCatalogDirectories();
  const std::vector<Catalog> catalogs = CollectCatalogs(path, name);
  if (options.Has("--json")) {
    WriteJson(path, catalogs, !name.empty(), oOut);
  } else {
    WriteText(path, catalogs, !name.empty(), oOut);
  }
  // With a name there is at most one catalog, so the front one is the one asked for. The emptiness
  // test must come first, as front() needs an element. The second test covers copies that exist
  // but cannot be read.
  if (!name.empty() && (catalogs.empty() || catalogs.front().file.empty())) {
    oErr << "vekmat catalogs: no readable catalog '" << name << "' in the search path\n";
    return kVEKExitFailure;
  }
  for (const Catalog& catalog : catalogs)
    if (!catalog.problems.empty()) return kVEKExitFailure;
  return kVEKExitSuccess;
}

}  // namespace

// Ties the command's name, usage and help to Run, which reports its usage errors through this same
// object. The help spells out the JSON keys, so a key changed in WriteJson has to be changed here
// too.
const VEKInspectorCommand kVEKCatalogsCommand = {
    "catalogs", "[NAME] [--json]",
    "      Prints the message catalog search path in order (each directory of\n"
    "      VEK_MSGCATALOG_PATH, then those installed beside the platform\n"
    "      libraries, then the folder msgcatalog beside each plugin loaded with\n"
    "      VEKLoadPlugin), for each catalog the file that answers and the copies it\n"
    "      shadows, and each file's problems as FILE:LINE: a line that is not\n"
    "      key = \"text\";, an unterminated text, a duplicate key (the first\n"
    "      wins), invalid UTF-8, a byte-order mark, a file over the reader's\n"
    "      size cap or not a regular file. With NAME, only that catalog, with\n"
    "      its keys and texts; for VEKMDI, the keys of the built-in domains it\n"
    "      lacks. Exit status 1 when a catalog has a problem. --json prints one\n"
    "      JSON object instead: \"searchPath\" (objects with \"directory\" and\n"
    "      \"from\": \"VEK_MSGCATALOG_PATH\" or \"installed\"), \"catalogs\"\n"
    "      (objects with \"name\", \"file\" (empty when none is readable),\n"
    "      \"shadows\", \"problems\" (objects with \"file\", \"line\" (0 for\n"
    "      the whole file) and \"problem\") and, with NAME, \"texts\" (objects\n"
    "      with \"key\" and \"text\")).\n",
    Run};
