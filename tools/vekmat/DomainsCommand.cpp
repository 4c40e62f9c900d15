// vekmat domains [--load PLUGIN]... [--json]: the material domain registry,
// built after the named plugins were loaded so that their domain managers
// add their rows.
#include <algorithm>
#include <cstddef>
#include <iomanip>
#include <string>
#include <vector>

#include <VEKMatInterfaces/VEKMDI.h>

#include "VEKInspectorCommands.h"
#include "VEKJsonWriter.h"
#include "VEKPluginLoader.h"

namespace {

const char kUsage[] = "usage: vekmat domains [--load PLUGIN]... [--json]\n";

struct DomainRow {
  int index;
  std::string type;
  std::string disc;
  std::string appFeature;
  std::string plmNewLateType;
  int isKTA;
  int isCore;
  int isCovering;
  std::string navIcon;
  std::string navIcon32;
  std::string nls;
  bool hasLqeType;
};

std::vector<DomainRow> CollectRows() {
  const VEKMDI& registry = VEKMDI::GetSingle();
  std::vector<DomainRow> rows;
  for (int i = 1; i <= registry.Size(); ++i) {
    rows.push_back({i, registry.Type(i).Text(), registry.Disc(i).Text(),
                    registry.AppFeature(i).Text(), registry.PLMNewLateType(i).Text(),
                    registry.IsKTA(i), registry.IsCore(i), registry.IsCovering(i),
                    registry.NavIcon(i, 0).Text(), registry.NavIcon(i, 1).Text(),
                    registry.Nls(i).Text(), static_cast<bool>(registry.LqeType(i))});
  }
  return rows;
}

void WriteJson(const std::vector<DomainRow>& iRows, std::ostream& oOut) {
  VEKJsonWriter json(oOut);
  json.BeginArray();
  for (const DomainRow& row : iRows) {
    json.BeginObject();
    json.Field("index", static_cast<long long>(row.index));
    json.Field("type", row.type);
    json.Field("disc", row.disc);
    json.Field("appFeature", row.appFeature);
    json.Field("plmNewLateType", row.plmNewLateType);
    json.Field("isKTA", static_cast<long long>(row.isKTA));
    json.Field("isCore", static_cast<long long>(row.isCore));
    json.Field("isCovering", static_cast<long long>(row.isCovering));
    json.Field("navIcon", row.navIcon);
    json.Field("navIcon32", row.navIcon32);
    json.Field("nls", row.nls);
    json.Field("hasLqeType", row.hasLqeType);
    json.EndObject();
  }
  json.EndArray();
}

// One line per row, columns aligned on the widest cell.
void WriteTable(const std::vector<DomainRow>& iRows, std::ostream& oOut) {
  std::vector<std::vector<std::string>> lines = {{"INDEX", "TYPE", "DISC", "APP_FEATURE",
                                                  "LATE_TYPE", "KTA", "CORE", "COVERING",
                                                  "NAV_ICON", "NAV_ICON_32", "NLS", "LQE_TYPE"}};
  for (const DomainRow& row : iRows) {
    lines.push_back({std::to_string(row.index), row.type, row.disc, row.appFeature,
                     row.plmNewLateType, std::to_string(row.isKTA), std::to_string(row.isCore),
                     std::to_string(row.isCovering), row.navIcon, row.navIcon32, row.nls,
                     row.hasLqeType ? "yes" : "no"});
  }
  std::vector<std::size_t> widths(lines.front().size(), 0);
  for (const std::vector<std::string>& line : lines)
    for (std::size_t column = 0; column < line.size(); ++column)
      widths[column] = std::max(widths[column], line[column].size());
  for (const std::vector<std::string>& line : lines) {
    for (std::size_t column = 0; column + 1 < line.size(); ++column)
      oOut << std::left << std::setw(static_cast<int>(widths[column])) << line[column] << "  ";
    oOut << line.back() << '\n';
  }
}

}  // namespace

int RunDomainsCommand(const VEKCommandArgs& iArgs, std::ostream& oOut, std::ostream& oErr) {
  bool json = false;
  std::vector<std::string> plugins;
  for (std::size_t i = 0; i < iArgs.size(); ++i) {
    if (iArgs[i] == "--json") {
      json = true;
    } else if (iArgs[i] == "--load" && i + 1 < iArgs.size()) {
      plugins.push_back(iArgs[++i]);
    } else if (iArgs[i] == "--load") {
      oErr << "vekmat domains: --load needs a plugin path\n" << kUsage;
      return 2;
    } else {
      oErr << "vekmat domains: unknown option '" << iArgs[i] << "'\n" << kUsage;
      return 2;
    }
  }
  for (const std::string& plugin : plugins) {
    std::string error;
    if (!VEKPluginLoader::Load(plugin, error)) {
      oErr << "vekmat domains: " << error << '\n';
      return 1;
    }
  }
  const std::vector<DomainRow> rows = CollectRows();
  if (json) {
    WriteJson(rows, oOut);
  } else {
    WriteTable(rows, oOut);
  }
  return 0;
}
