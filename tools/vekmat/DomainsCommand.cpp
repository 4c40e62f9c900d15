// vekmat domains [--load PLUGIN]... [--json] [--wide]: the material domain
// registry, built after the named plugins were loaded so that their domain
// managers add their rows. The default table keeps to the columns that fit a
// 100-column terminal; --wide adds the application feature, the late type and
// the icons, which the JSON always has.
#include <string>
#include <vector>

#include <VEKMatInterfaces/VEKMDI.h>

#include "VEKCommandOptions.h"
#include "VEKInspectorCommands.h"
#include "VEKJsonWriter.h"
#include "VEKPluginCommand.h"
#include "VEKTextTable.h"

namespace {

const char kUsage[] =
    "usage: vekmat domains [--load PLUGIN]... [--json] [--wide] [--timeout SECONDS]\n";

// CollectRows fills this by position. The three flags in the middle share a type, so swapping two
// of them on one side would still compile and would report the wrong flag.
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
  // Tells whether LqeType gives something that converts to true; the type itself is not kept.
  bool hasLqeType;
};

// The registry counts from 1 and includes Size() itself: a size of 3 gives rows 1, 2 and 3. The
// index is stored in the row, so the report shows the registry's own numbering.
std::vector<DomainRow> CollectRows() {
  const VEKMDI& registry = VEKMDI::GetSingle();
  std::vector<DomainRow> rows;
  for (int i = 1; i <= registry.Size(); ++i) {
    // The two icons come from the same call, with 0 for navIcon and 1 for navIcon32. Text is
    // copied into std::string, so the rows do not depend on the registry's strings afterwards.
    rows.push_back({i, registry.Type(i).Text(), registry.Disc(i).Text(),
                    registry.AppFeature(i).Text(), registry.PLMNewLateType(i).Text(),
                    registry.IsKTA(i) != 0, registry.IsCore(i) != 0, registry.IsCovering(i) != 0,
                    registry.NavIcon(i, 0).Text(), registry.NavIcon(i, 1).Text(),
                    registry.Nls(i).Text(), static_cast<bool>(registry.LqeType(i))});
  }
  return rows;
}

// Writes one array with an object per row; an empty registry gives an array without objects. Each
// Begin call needs its End call in the same nesting.
void WriteJson(const std::vector<DomainRow>& iRows, std::ostream& oOut) {
  VEKJsonWriter json(oOut);
  json.BeginArray();
  for (const DomainRow& row : iRows) {
    json.BeginObject();
    // The cast states the integer type outright, so the choice of Field overload does not rest on
    // how an int converts.
    json.Field("index", static_cast<long long>(row.index));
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
    json.EndObject();
  }
  json.EndArray();
}

const char* YesNo(bool iValue) { return iValue ? "yes" : "no"; }

// iWide picks the headings here and the cells in the loop, and the two must agree: 12 columns when
// wide, 8 otherwise. NLS is the 11th column in the wide table but the 4th in the narrow one.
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

}  // namespace

int RunDomainsCommand(const VEKCommandArgs& iArgs, std::ostream& oOut, std::ostream& oErr) {
  VEKCommandOptions options;
  std::string error;
  if (!options.Parse(iArgs, {"--json", "--wide"},
                     VEKCommandOptions::kPlugins | VEKCommandOptions::kTimeout, error)) {
    oErr << "vekmat domains: " << error << '\n' << kUsage;
    return kVEKExitUsage;
  }
  // The callback captures options by reference, so it has to run before this function returns. It
  // writes to the stream it is given, not to oOut, and the command's exit code is the one Run
  // returns.
  return VEKPluginCommand::Run(
      "domains", options.Plugins(), options.TimeoutSeconds(),
      [&](std::ostream& oReport) {
        // The rows are collected inside the callback, not before Run, because the registry must
        // not be read until the named plugins are loaded.
        const std::vector<DomainRow> rows = CollectRows();
        // JSON takes precedence: with both --json and --wide given, --wide has no effect.
        if (options.Has("--json")) {
          WriteJson(rows, oReport);
        } else {
          WriteTable(rows, options.Has("--wide"), oReport);
        }
        return kVEKExitSuccess;
      },
      oOut, oErr);
}
