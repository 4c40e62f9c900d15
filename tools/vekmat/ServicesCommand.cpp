// vekmat services: the material services that VEKMaterialProtectedTools and
// VEKMaterialTools reach, after the named plugins were loaded so that the
// services they provide count. For each component name and late type: whether
// it can be made in this process, which of the framework's service interfaces
// it answers, and which facade functions depend on it. Each service is made,
// asked and released here, the way the facades would; nothing is held.
#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include <VEKSystem/VEKInstantiateComponent.h>
#include <VEKSystem/VEKObject.h>

#include "VEKCommandOptions.h"
#include "VEKFrameworkNames.h"
#include "VEKInspectorCommands.h"
#include "VEKJsonWriter.h"
#include "VEKPluginCommand.h"
#include "VEKTextTable.h"

namespace {

// The facade functions that depend on each material service
// (VEKFrameworkNames gives the services and the interfaces they are asked
// for), in the order of VEKFrameworkNames::Services.
const std::vector<std::vector<const char*>>& FunctionsByService() {
  static const std::vector<std::vector<const char*>> functions = {
      {"VEKMaterialProtectedTools::ComputeMaterialLayer",
       "VEKMaterialProtectedTools::ComputeStickerLayerForVisu",
       "VEKMaterialProtectedTools::FlattenMaterialLayer"},
      {"VEKMaterialProtectedTools::GetDomain", "VEKMaterialProtectedTools::GetRootFeature",
       "VEKMaterialTools::GetDomain", "VEKMaterialTools::GetDomainInstance"},
      {"VEKMaterialProtectedTools::GetVisuRefreshManager",
       "VEKMaterialProtectedTools::IsInMatTransaction",
       "VEKMaterialProtectedTools::IsSwitchEngineStarted"},
      {"VEKMaterialTools::RemoveMaterials"},
      {"VEKMaterialProtectedTools::GetVisuManager"},
      {"VEKMaterialProtectedTools::GetMatProtectedFactory",
       "VEKMaterialProtectedTools::GetMaterialVectorFactory",
       "VEKMaterialTools::GetMaterialFactory"},
      {"VEKMaterialProtectedTools::GetMatImportFactory"},
      {"VEKMaterialProtectedTools::GetMatFBDIFactory"},
      {"VEKMaterialProtectedTools::GetMRUManager"},
      {"VEKMaterialProtectedTools::GetDecalFactory"},
      {"VEKMaterialProtectedTools::GetMatCnxUndoRedoServices"},
      {"VEKMaterialProtectedTools::GetMatDecalCnxUndoRedoServices"},
      {"VEKMaterialProtectedTools::KillMaterialPalette",
       "VEKMaterialProtectedTools::ScanCoreMaterials"},
  };
  return functions;
}

// One service the facades use: how it is reached, the interfaces they ask
// it for, and the facade functions that depend on it.
struct Service {
  const char* name;
  bool lateType;
  // Probe does not read this list: it tries every entry of kInterfaces. The names appear in the
  // JSON next to the answers, so a missing interface shows as a name in asks that answers lacks.
  // For that comparison the spelling must match kInterfaces.
  std::vector<const char*> asks;
  // Report text only; nothing is called through these names, so they have to be kept in step with
  // the facades by hand.
  std::vector<const char*> functions;
};

const std::vector<Service>& Services() {
  static const std::vector<Service> services = [] {
    std::vector<Service> all;
    const auto& framework = VEKFrameworkNames::Services();
    for (std::size_t i = 0; i < framework.size(); ++i) {
      Service service{framework[i].name, framework[i].lateType, {}, FunctionsByService().at(i)};
      for (const VEKFrameworkNames::Interface& asked : framework[i].asks)
        service.asks.push_back(asked.name);
      all.push_back(service);
    }
    return all;
  }();
  return services;
}

// The framework's service interfaces, in the order the report lists them.
const std::vector<VEKFrameworkNames::Interface>& Interfaces() {
  static const std::vector<VEKFrameworkNames::Interface> interfaces = [] {
    std::vector<VEKFrameworkNames::Interface> all;
    for (const VEKFrameworkNames::Service& service : VEKFrameworkNames::Services())
      all.insert(all.end(), service.asks.begin(), service.asks.end());
    return all;
  }();
  return interfaces;
}

struct ServiceRow {
  // Borrowed from the table in Services(), not owned.
  const Service* service;
  bool present;
  // In the order of kInterfaces, whatever the order in asks.
  std::vector<std::string> answers;
};

// Whether iObject answers iIID; the interface obtained is released at once.
bool Answers(VEKBaseUnknown* iObject, const IID& iIID) {
  // Starts as null so that a call which reports success without setting it counts as no answer.
  void* found = nullptr;
  if (FAILED(iObject->QueryInterface(iIID, &found)) || found == nullptr) return false;
  // A successful QueryInterface hands over a reference of its own. Giving it back here leaves the
  // object with just the reference Probe holds.
  static_cast<VEKBaseUnknown*>(found)->Release();
  return true;
}

// A component is present when the platform makes it; a late type when an
// implementation of at least one service interface is found for it.
ServiceRow Probe(const Service& iService) {
  ServiceRow row{&iService, false, {}};
  VEKBaseUnknown* object = nullptr;
  if (!iService.lateType) {
    void* made = nullptr;
    if (SUCCEEDED(VEKInstantiateComponent(iService.name, IID_IUnknown, &made)) && made != nullptr)
      object = static_cast<VEKBaseUnknown*>(made);
    row.present = object != nullptr;
  } else {
    object = new VEKObject(iService.name, nullptr);
  }
  if (object == nullptr) return row;
  for (const VEKFrameworkNames::Interface& candidate : Interfaces())
    if (Answers(object, *candidate.iid)) row.answers.push_back(candidate.name);
  object->Release();
  if (iService.lateType) row.present = !row.answers.empty();
  return row;
}

const char* KindName(bool iLateType) { return iLateType ? "lateType" : "component"; }

void WriteJson(const std::vector<ServiceRow>& iRows, std::ostream& oOut) {
  VEKJsonWriter json(oOut);
  json.Objects(iRows, [&](const ServiceRow& row) {
    json.Field("name", row.service->name);
    json.Field("kind", KindName(row.service->lateType));
    json.Field("present", row.present);
    json.StringsField("asks", row.service->asks);
    json.StringsField("answers", row.answers);
    json.StringsField("functions", row.service->functions);
  });
}

// Two items A and B give "A,B". An empty list gives a dash, so that the column is visibly filled
// and the cells after it can still be told apart.
std::string Joined(const std::vector<std::string>& iItems) {
  std::string text;
  for (const std::string& item : iItems) text += (text.empty() ? "" : ",") + item;
  return text.empty() ? "-" : text;
}

// One line per service, columns aligned on the widest cell.
void WriteTable(const std::vector<ServiceRow>& iRows, std::ostream& oOut) {
  VEKTextTable table({"NAME", "KIND", "PRESENT", "ANSWERS", "FUNCTIONS"});
  for (const ServiceRow& row : iRows) {
    table.AddRow({row.service->name, KindName(row.service->lateType), row.present ? "yes" : "no",
                  Joined(row.answers),
                  Joined({row.service->functions.begin(), row.service->functions.end()})});
  }
  table.Write(oOut);
}

int Run(const VEKCommandArgs& iArgs, std::ostream& oOut, std::ostream& oErr) {
  VEKCommandOptions options;
  std::string error;
  if (!options.Parse(iArgs, {"--json"}, VEKCommandOptions::kPlugins | VEKCommandOptions::kTimeout,
                     error)) {
    return kVEKServicesCommand.UsageError(oErr, error);
  }
  return VEKPluginCommand::Run(
      "services", options.Plugins(), options.TimeoutSeconds(),
      [&](std::ostream& oReport) {
        std::vector<ServiceRow> rows;
        for (const Service& service : Services()) rows.push_back(Probe(service));
        if (options.Has("--json")) {
          WriteJson(rows, oReport);
        } else {
          WriteTable(rows, oReport);
        }
        return kVEKExitSuccess;
      },
      oOut, oErr);
}

}  // namespace

const VEKInspectorCommand kVEKServicesCommand = {
    "services", "[--load PLUGIN]... [--json] [--timeout SECONDS]",
    "      Loads each PLUGIN (a shared library providing material services),\n"
    "      then makes each component and late type that the material tools\n"
    "      (VEKMaterialProtectedTools, VEKMaterialTools) reach, asks it for\n"
    "      the framework's service interfaces and releases it. Prints one row\n"
    "      per service. --json prints one JSON array instead, one object per\n"
    "      service with the keys: \"name\" (component name or late type),\n"
    "      \"kind\" (\"component\" or \"lateType\"), \"present\" (true when it\n"
    "      can be made in this process), \"asks\" (the interfaces the tools\n"
    "      ask it for), \"answers\" (the service interfaces it answers; empty\n"
    "      when absent) and \"functions\" (the tools' functions that depend\n"
    "      on it, as Class::Function). --load=PLUGIN is the same as --load PLUGIN.\n",
    Run};
