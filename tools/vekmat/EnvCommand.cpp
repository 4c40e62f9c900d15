// vekmat env [--json]: the framework's environment variables as the manager
// sees them after Initialize, in registration order.
#include <algorithm>
#include <cstddef>
#include <iomanip>
#include <string>
#include <vector>

#include <VEKMatInterfaces/VEKMatEnvVariableMgr.h>

#include "VEKInspectorCommands.h"
#include "VEKJsonWriter.h"

namespace {

struct EnvRow {
  std::string name;
  std::string value;
  bool defined;
};

std::vector<EnvRow> CollectRows() {
  VEKMatEnvVariableMgr::Initialize();
  const VEKListValVEKUnicodeString names = VEKMatEnvVariableMgr::GetListOfEnvVar();
  std::vector<EnvRow> rows;
  for (int i = 1; i <= names.Size(); ++i) {
    const VEKUnicodeString& name = names[i];
    rows.push_back({name.Text(), VEKMatEnvVariableMgr::Get(name).Text(),
                    VEKMatEnvVariableMgr::IsDefined(name)});
  }
  return rows;
}

void WriteJson(const std::vector<EnvRow>& iRows, std::ostream& oOut) {
  VEKJsonWriter json(oOut);
  json.BeginArray();
  for (const EnvRow& row : iRows) {
    json.BeginObject();
    json.Field("name", row.name);
    json.Field("value", row.value);
    json.Field("defined", row.defined);
    json.EndObject();
  }
  json.EndArray();
}

// The value goes last so that its length cannot break the alignment.
void WriteTable(const std::vector<EnvRow>& iRows, std::ostream& oOut) {
  const char kNameHeader[] = "NAME";
  const char kDefinedHeader[] = "DEFINED";
  std::size_t nameWidth = sizeof kNameHeader - 1;
  for (const EnvRow& row : iRows) nameWidth = std::max(nameWidth, row.name.size());
  const int definedWidth = static_cast<int>(sizeof kDefinedHeader - 1);
  oOut << std::left << std::setw(static_cast<int>(nameWidth)) << kNameHeader << "  "
       << std::setw(definedWidth) << kDefinedHeader << "  VALUE\n";
  for (const EnvRow& row : iRows) {
    oOut << std::setw(static_cast<int>(nameWidth)) << row.name << "  " << std::setw(definedWidth)
         << (row.defined ? "yes" : "no") << "  " << row.value << '\n';
  }
}

}  // namespace

int RunEnvCommand(const VEKCommandArgs& iArgs, std::ostream& oOut, std::ostream& oErr) {
  bool json = false;
  for (const std::string& arg : iArgs) {
    if (arg != "--json") {
      oErr << "vekmat env: unknown option '" << arg << "'\nusage: vekmat env [--json]\n";
      return 2;
    }
    json = true;
  }
  const std::vector<EnvRow> rows = CollectRows();
  if (json) {
    WriteJson(rows, oOut);
  } else {
    WriteTable(rows, oOut);
  }
  return 0;
}
