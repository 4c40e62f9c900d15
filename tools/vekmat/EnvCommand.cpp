// vekmat env: the framework's environment variables as the manager sees them
// after Initialize, in registration order.
#include <string>
#include <vector>

#include <VEKMatInterfaces/VEKMatEnvVariableMgr.h>

#include "VEKCommandOptions.h"
#include "VEKInspectorCommands.h"
#include "VEKJsonWriter.h"
#include "VEKTextTable.h"

namespace {

// Whether a variable is defined is reported on its own, not deduced from its value, so an empty
// value stays unambiguous.
struct EnvRow {
  std::string name;
  std::string value;
  bool defined;
};

std::vector<EnvRow> CollectRows() {
  // Has to precede the query below, since this call registers the variables that the list names.
  VEKMatEnvVariableMgr::Initialize();
  // Held in a local for the whole loop, because name refers to its elements.
  const VEKListValVEKUnicodeString names = VEKMatEnvVariableMgr::GetListOfEnvVar();
  std::vector<EnvRow> rows;
  // The list counts from 1 up to and including Size(); an empty list gives no rows.
  for (int i = 1; i <= names.Size(); ++i) {
    const VEKUnicodeString& name = names[i];
    rows.push_back({name.Text(), VEKMatEnvVariableMgr::Get(name).Text(),
                    VEKMatEnvVariableMgr::IsDefined(name)});
  }
  return rows;
}

// Writes defined as a boolean, where the table prints yes or no.
void WriteJson(const std::vector<EnvRow>& iRows, std::ostream& oOut) {
  VEKJsonWriter json(oOut);
  json.Objects(iRows, [&](const EnvRow& row) {
    json.Field("name", row.name);
    json.Field("value", row.value);
    json.Field("defined", row.defined);
  });
}

// The value goes last so that its length cannot break the alignment.
void WriteTable(const std::vector<EnvRow>& iRows, std::ostream& oOut) {
  VEKTextTable table({"NAME", "DEFINED", "VALUE"});
  for (const EnvRow& row : iRows) table.AddRow({row.name, row.defined ? "yes" : "no", row.value});
  table.Write(oOut);
}

int Run(const VEKCommandArgs& iArgs, std::ostream& oOut, std::ostream& oErr) {
  VEKCommandOptions options;
  std::string error;
  // Only --json is accepted; on anything else the command returns before the variables are
  // registered.
  if (!options.Parse(iArgs, {"--json"}, VEKCommandOptions::kNothingElse, error)) {
    return kVEKEnvCommand.UsageError(oErr, error);
  }
  const std::vector<EnvRow> rows = CollectRows();
  if (options.Has("--json")) {
    WriteJson(rows, oOut);
  } else {
    WriteTable(rows, oOut);
  }
  return kVEKExitSuccess;
}

}  // namespace

// The last member is the function that carries out the command; the texts before it are its name,
// its synopsis and its help.
const VEKInspectorCommand kVEKEnvCommand = {
    "env", "[--json]",
    "      Registers the framework's environment variables and prints each in\n"
    "      registration order with its session value and whether it is\n"
    "      defined. --json prints one JSON array instead.\n",
    Run};
