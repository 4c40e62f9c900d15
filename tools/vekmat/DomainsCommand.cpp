// vekmat domains: the material domain registry, built after the named plugins
// were loaded so that their domain managers add their rows. The default table
// keeps to the columns that fit a 100-column terminal; --wide adds the
// application feature, the late type and the icons, which the JSON always has.
// A domain manager that a loaded plugin registered and the registry did not
// use is named on stderr, with why.
#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include <VEKMatFramework/VEKIMaterialDomainInfo.h>
#include <VEKMatInterfaces/VEKMDI.h>

#include "VEKCommandOptions.h"
#include "VEKFrameworkNames.h"
#include "VEKInspectorCommands.h"
#include "VEKJsonWriter.h"
#include "VEKPluginCommand.h"
#include "VEKRegistrationSnapshot.h"
#include "VEKTextTable.h"

namespace {

// CollectRows fills this by position. The three flags in the middle and the two icons are
// neighbours of the same type, so a changed order would still compile and mislabel the output.
struct DomainRow {
  int index;
  std::string type;
  std::string disc;
  std::string appFeature;
  std::string plmNewLateType;
  bool isKTA;
  bool isCore;
  bool isCovering;
  std::string navIcon;
  std::string navIcon32;
  std::string nls;
  bool hasLqeType;
};

std::vector<DomainRow> CollectRows() {
  const VEKMDI& registry = VEKMDI::GetSingle();
  std::vector<DomainRow> rows;
  // The registry counts from 1 and Size() is itself a valid index: a size of 3 reads 1, 2 and 3,
  // and a size of 0 gives no rows.
  for (int i = 1; i <= registry.Size(); ++i) {
    // The flags are compared with 0 to get the bool that the braces need. Both icons come from
    // NavIcon, told apart by its second argument, and of the knowledge type only its existence is
    // kept.
    rows.push_back({i, registry.Type(i).Text(), registry.Disc(i).Text(),
                    registry.AppFeature(i).Text(), registry.PLMNewLateType(i).Text(),
                    registry.IsKTA(i) != 0, registry.IsCore(i) != 0, registry.IsCovering(i) != 0,
                    registry.NavIcon(i, 0).Text(), registry.NavIcon(i, 1).Text(),
                    registry.Nls(i).Text(), static_cast<bool>(registry.LqeType(i))});
  }
  return rows;
}

// Writes every member of a row, whether or not --wide was given.
void WriteJson(const std::vector<DomainRow>& iRows, std::ostream& oOut) {
  VEKJsonWriter json(oOut);
  json.Objects(iRows, [&](const DomainRow& row) {
    json.Field("index", row.index);
    json.Field("type", row.type);
    json.Field("disc", row.disc);
    json.Field("appFeature", row.appFeature);
    json.Field("plmNewLateType", row.plmNewLateType);
    json.Field("isKTA", row.isKTA);
    json.Field("isCore", row.isCore);
    json.Field("isCovering", row.isCovering);
    json.Field("navIcon", row.navIcon);
    json.Field("navIcon32", row.navIcon32);
    json.Field("nls", row.nls);
    json.Field("hasLqeType", row.hasLqeType);
  });
}

// A domain manager registration a plugin's load added.
struct LoadedManager {
  // The path the load callback received; it is only used to name the plugin in the message on
  // stderr.
  std::string plugin;
  // A copy taken right after the load. Its token finds the same registration again in a later
  // snapshot.
  VEKRegistrationSnapshot::Implementation registration;
};

// The domain manager registrations iAdded holds (of VEKIMaterialDomainInfo
// for a late type "<name>_MaterialDomainManager"), as loaded by iPlugin.
void AddManagers(const std::string& iPlugin, const VEKRegistrationSnapshot& iAdded,
                 std::vector<LoadedManager>& ioManagers) {
  const std::string suffix = VEKFrameworkNames::kManagerSuffix;
  for (const auto& row : iAdded.implementations) {
    // The size test has to come first: the subtraction is unsigned and would wrap for a shorter
    // late type, making compare throw. It is strict, so at least one character is left as the
    // domain name. With a suffix of 22 characters, a late type of 25 is compared from position 3.
    if (row.iid == IID_VEKIMaterialDomainInfo && row.lateType.size() > suffix.size() &&
        row.lateType.compare(row.lateType.size() - suffix.size(), suffix.size(), suffix) == 0)
      ioManagers.push_back({iPlugin, row});
  }
}

// Why the registry built as iRows did not use iManager, or "" when it did
// (or may: DomainInfo asks for the managers of the built-in domains).
std::string WhyUnused(const LoadedManager& iManager, const VEKRegistrationSnapshot& iNow,
                      const std::vector<DomainRow>& iRows) {
  const std::string& lateType = iManager.registration.lateType;
  // What precedes the suffix is the domain name. AddManagers admits only late types longer than
  // the suffix, so the subtraction cannot wrap and the name is not empty.
  const std::string domain =
      lateType.substr(0, lateType.size() - std::string(VEKFrameworkNames::kManagerSuffix).size());
  const std::vector<std::string>& candidates = VEKFrameworkNames::ExtensionCandidates();
  const bool candidate =
      std::find(candidates.begin(), candidates.end(), domain) != candidates.end();
  // A domain that is no extension candidate can only belong to a built-in one, so a row without
  // the KTA flag that carries the name as discipline or type is enough to stay silent.
  if (!candidate) {
    for (const DomainRow& row : iRows)
      if (!row.isKTA && (row.disc == domain || row.type == domain)) return std::string();
    return "'" + domain +
           "' is no built-in discipline or type, and the registry adds a domain only for the "
           "extension candidates " +
           VEKFrameworkNames::CandidateList();
  }
  // Looks the registration up by token in the newest snapshot, because the copy in iManager dates
  // from its own load and a plugin loaded afterwards may have taken its place.
  for (const auto& row : iNow.implementations) {
    if (row.token == iManager.registration.token && !row.inForce)
      return "a later registration for the same late type hides it";
  }
  // For a candidate, a KTA row with its name as discipline shows that the registry took it; the
  // type is not compared here.
  for (const DomainRow& row : iRows)
    if (row.isKTA && row.disc == domain) return std::string();
  // Reached by elimination: the domain is a candidate, no hidden registration was found and no row
  // carries it. The object itself is not asked here.
  return "its object does not answer VEKIMaterialDomainInfo";
}

const char* YesNo(bool iValue) { return iValue ? "yes" : "no"; }

// Headings and cells are listed separately for each layout and must agree in number and order: 12
// columns when wide, 8 otherwise. The display name is fourth in the short layout but eleventh in
// the wide one.
void WriteTable(const std::vector<DomainRow>& iRows, bool iWide, std::ostream& oOut) {
  VEKTextTable table =
      iWide ? VEKTextTable({"INDEX", "TYPE", "DISC", "APP_FEATURE", "LATE_TYPE", "KTA", "CORE",
                            "COVERING", "NAV_ICON", "NAV_ICON_32", "NLS", "LQE_TYPE"})
            : VEKTextTable({"INDEX", "TYPE", "DISC", "NLS", "KTA", "CORE", "COVERING", "LQE_TYPE"});
  for (const DomainRow& row : iRows) {
    if (iWide) {
      table.AddRow({std::to_string(row.index), row.type, row.disc, row.appFeature,
                    row.plmNewLateType, YesNo(row.isKTA), YesNo(row.isCore), YesNo(row.isCovering),
                    row.navIcon, row.navIcon32, row.nls, YesNo(row.hasLqeType)});
    } else {
      table.AddRow({std::to_string(row.index), row.type, row.disc, row.nls, YesNo(row.isKTA),
                    YesNo(row.isCore), YesNo(row.isCovering), YesNo(row.hasLqeType)});
    }
  }
  table.Write(oOut);
}

int Run(const VEKCommandArgs& iArgs, std::ostream& oOut, std::ostream& oErr) {
  VEKCommandOptions options;
  std::string error;
  if (!options.Parse(iArgs, {"--json", "--wide"},
                     VEKCommandOptions::kPlugins | VEKCommandOptions::kTimeout, error)) {
    return kVEKDomainsCommand.UsageError(oErr, error);
  }
  // Taken before the child loads anything: what each load adds is the
  // plugin's.
  VEKRegistrationSnapshot loaded = VEKRegistrationSnapshot::Take();
  // Shared by the two callbacks below: the one given last adds to it after a load, and the report
  // reads it. Both capture it by reference, as they do loaded and options.
  std::vector<LoadedManager> managers;
  return VEKPluginCommand::Run(
      "domains", options.Plugins(), options.TimeoutSeconds(),
      [&](std::ostream& oReport) {
        const std::vector<DomainRow> rows = CollectRows();
        // Taken after the registry was read, so that WhyUnused sees which registrations are in
        // force once the plugins are loaded.
        const VEKRegistrationSnapshot now = VEKRegistrationSnapshot::Take();
        // The messages go to stderr and not to oReport, so the JSON stays parseable. An unused
        // manager does not change the exit status either.
        for (const LoadedManager& manager : managers) {
          const std::string why = WhyUnused(manager, now, rows);
          if (!why.empty())
            std::cerr << "vekmat domains: the registry did not use the domain manager '"
                      << manager.registration.lateType << "' of plugin '" << manager.plugin
                      << "': " << why << '\n';
        }
        // Tested first, so --wide has no effect when both are given.
        if (options.Has("--json")) {
          WriteJson(rows, oReport);
        } else {
          WriteTable(rows, options.Has("--wide"), oReport);
        }
        return kVEKExitSuccess;
      },
      oOut, oErr,
      [&](const std::string& iPath) {
        const VEKRegistrationSnapshot after = VEKRegistrationSnapshot::Take();
        AddManagers(iPath, VEKRegistrationSnapshot::Added(loaded, after), managers);
        // Moves the baseline on, so that the next plugin is credited only with its own
        // registrations. With plugins A and B, B gets what was added since A's snapshot; without
        // this step A's managers would be listed again under B.
        loaded = after;
      });
}

}  // namespace

const VEKInspectorCommand kVEKDomainsCommand = {
    "domains", "[--load PLUGIN]... [--json] [--wide] [--timeout SECONDS]",
    "      Loads each PLUGIN (a shared library holding domain managers), then\n"
    "      prints the material domain registry: index, type, discipline, display\n"
    "      name, the KTA, core and covering flags and whether a knowledge type\n"
    "      was found. --wide adds the application feature, the PLMNew late type\n"
    "      and both navigation icons; --json prints one JSON array with every\n"
    "      field instead. --load=PLUGIN is the same as --load PLUGIN. A domain\n"
    "      manager a PLUGIN registers that the registry did not use is named on\n"
    "      stderr with why (a late type it never asks for, a registration hidden\n"
    "      by a later one, an object that does not answer).\n",
    Run};
