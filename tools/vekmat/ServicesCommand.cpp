// vekmat services [--load PLUGIN]... [--json]: the material services that
// VEKMaterialProtectedTools and VEKMaterialTools reach, after the named
// plugins were loaded so that the services they provide count. For each
// component name and late type: whether it can be made in this process,
// which of the framework's service interfaces it answers, and which facade
// functions depend on it. Each service is made, asked and released here, the
// way the facades would; nothing is held.
#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include <VEKMatFramework/VEKIDecalReferenceFactory.h>
#include <VEKMatFramework/VEKIMatCnxUndoRedoServices.h>
#include <VEKMatFramework/VEKIMatDecalCnxUndoRedoServices.h>
#include <VEKMatFramework/VEKIMatFBDIFactory.h>
#include <VEKMatFramework/VEKIMatImportFactory.h>
#include <VEKMatFramework/VEKIMatMRUManager.h>
#include <VEKMatFramework/VEKIMatNavigationBridge.h>
#include <VEKMatFramework/VEKIMatPaletteServices.h>
#include <VEKMatFramework/VEKIMatVisuManager.h>
#include <VEKMatFramework/VEKIMatVisuRefreshManager.h>
#include <VEKMatFramework/VEKIMatVisuServices.h>
#include <VEKMatFramework/VEKIMaterialDomainServices.h>
#include <VEKMatFramework/VEKIMaterialProtectedFactory.h>
#include <VEKMatFramework/VEKIMaterialReferenceFactory.h>
#include <VEKMatFramework/VEKIMaterialVectorFactory.h>
#include <VEKMatFramework/VEKMatComponentNames.h>
#include <VEKSystem/VEKInstantiateComponent.h>
#include <VEKSystem/VEKObject.h>

#include "VEKCommandOptions.h"
#include "VEKInspectorCommands.h"
#include "VEKJsonWriter.h"
#include "VEKPluginCommand.h"
#include "VEKTextTable.h"

namespace {

const char kUsage[] = "usage: vekmat services [--load PLUGIN]... [--json] [--timeout SECONDS]\n";

// Pairs the name printed in the report with the identifier passed to QueryInterface. Both are
// plain pointers to static data, and nothing here owns them.
struct Interface {
  const char* name;
  const IID* iid;
};

// The framework's service interfaces, in the order the report lists them.
const Interface kInterfaces[] = {
    {"VEKIMatVisuServices", &IID_VEKIMatVisuServices},
    {"VEKIMaterialDomainServices", &IID_VEKIMaterialDomainServices},
    {"VEKIMatVisuRefreshManager", &IID_VEKIMatVisuRefreshManager},
    {"VEKIMatNavigationBridge", &IID_VEKIMatNavigationBridge},
    {"VEKIMatVisuManager", &IID_VEKIMatVisuManager},
    {"VEKIMaterialProtectedFactory", &IID_VEKIMaterialProtectedFactory},
    {"VEKIMaterialVectorFactory", &IID_VEKIMaterialVectorFactory},
    {"VEKIMaterialReferenceFactory", &IID_VEKIMaterialReferenceFactory},
    {"VEKIMatImportFactory", &IID_VEKIMatImportFactory},
    {"VEKIMatFBDIFactory", &IID_VEKIMatFBDIFactory},
    {"VEKIMatMRUManager", &IID_VEKIMatMRUManager},
    {"VEKIDecalReferenceFactory", &IID_VEKIDecalReferenceFactory},
    {"VEKIMatCnxUndoRedoServices", &IID_VEKIMatCnxUndoRedoServices},
    {"VEKIMatDecalCnxUndoRedoServices", &IID_VEKIMatDecalCnxUndoRedoServices},
    {"VEKIMatPaletteServices", &IID_VEKIMatPaletteServices},
};

// Decides in Probe both how the object is obtained and what counts as present.
enum class Kind { kComponent, kLateType };

// One service the facades use: how it is reached, the interfaces they ask
// it for, and the facade functions that depend on it.
struct Service {
  // Goes to VEKInstantiateComponent for a component and to the VEKObject constructor for a late
  // type.
  const char* name;
  Kind kind;
  // Probe does not read this list: it tries every entry of kInterfaces. The names appear in the
  // JSON next to the answers, so a missing interface shows as a name in asks that answers lacks.
  // For that comparison the spelling must match kInterfaces.
  std::vector<const char*> asks;
  // Report text only; nothing is called through these names, so they have to be kept in step with
  // the facades by hand.
  std::vector<const char*> functions;
};

// The table is built on the first call and lives until the process ends. Rows keep pointers to its
// elements, so it is returned by reference and stays const. Its order is the order of the report.
const std::vector<Service>& Services() {
  static const std::vector<Service> services = {
      {kVEKMatVisuServices,
       Kind::kComponent,
       {"VEKIMatVisuServices"},
       {"VEKMaterialProtectedTools::ComputeMaterialLayer",
        "VEKMaterialProtectedTools::ComputeStickerLayerForVisu",
        "VEKMaterialProtectedTools::FlattenMaterialLayer"}},
      {kVEKMatDomainServices,
       Kind::kComponent,
       {"VEKIMaterialDomainServices"},
       {"VEKMaterialProtectedTools::GetDomain", "VEKMaterialProtectedTools::GetRootFeature",
        "VEKMaterialTools::GetDomain", "VEKMaterialTools::GetDomainInstance"}},
      {kVEKMatVisuRefreshManager,
       Kind::kComponent,
       {"VEKIMatVisuRefreshManager"},
       {"VEKMaterialProtectedTools::GetVisuRefreshManager",
        "VEKMaterialProtectedTools::IsInMatTransaction",
        "VEKMaterialProtectedTools::IsSwitchEngineStarted"}},
      {kVEKMatNavigationBridge,
       Kind::kComponent,
       {"VEKIMatNavigationBridge"},
       {"VEKMaterialTools::RemoveMaterials"}},
      {kVEKMatVisuManager,
       Kind::kComponent,
       {"VEKIMatVisuManager"},
       {"VEKMaterialProtectedTools::GetVisuManager"}},
      {kVEKMRCFactory,
       Kind::kComponent,
       {"VEKIMaterialProtectedFactory", "VEKIMaterialVectorFactory",
        "VEKIMaterialReferenceFactory"},
       {"VEKMaterialProtectedTools::GetMatProtectedFactory",
        "VEKMaterialProtectedTools::GetMaterialVectorFactory",
        "VEKMaterialTools::GetMaterialFactory"}},
      {kVEKMRCImportFactory,
       Kind::kComponent,
       {"VEKIMatImportFactory"},
       {"VEKMaterialProtectedTools::GetMatImportFactory"}},
      {kVEKMatFBDIFactory,
       Kind::kComponent,
       {"VEKIMatFBDIFactory"},
       {"VEKMaterialProtectedTools::GetMatFBDIFactory"}},
      {kVEKMatMRUManager,
       Kind::kComponent,
       {"VEKIMatMRUManager"},
       {"VEKMaterialProtectedTools::GetMRUManager"}},
      {kVEKDecalReferenceFactory,
       Kind::kComponent,
       {"VEKIDecalReferenceFactory"},
       {"VEKMaterialProtectedTools::GetDecalFactory"}},
      {kVEKMatCnxUndoRedoServices,
       Kind::kComponent,
       {"VEKIMatCnxUndoRedoServices"},
       {"VEKMaterialProtectedTools::GetMatCnxUndoRedoServices"}},
      {kVEKMatDecalCnxUndoRedoServices,
       Kind::kComponent,
       {"VEKIMatDecalCnxUndoRedoServices"},
       {"VEKMaterialProtectedTools::GetMatDecalCnxUndoRedoServices"}},
      {kVEKMatPaletteServices,
       Kind::kLateType,
       {"VEKIMatPaletteServices"},
       {"VEKMaterialProtectedTools::KillMaterialPalette",
        "VEKMaterialProtectedTools::ScanCoreMaterials"}},
  };
  return services;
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
  // The row starts as absent and without answers, which is what the early return below reports for
  // a component that cannot be made.
  ServiceRow row{&iService, false, {}};
  VEKBaseUnknown* object = nullptr;
  if (iService.kind == Kind::kComponent) {
    void* made = nullptr;
    if (SUCCEEDED(VEKInstantiateComponent(iService.name, IID_IUnknown, &made)) && made != nullptr)
      object = static_cast<VEKBaseUnknown*>(made);
    // Settled before any interface is asked for, so a component that is made but answers none of
    // them still counts as present, with an empty answer list.
    row.present = object != nullptr;
  } else {
    // This object is created whether or not anything implements the late type, so its existence
    // proves nothing; presence waits for the answers below.
    object = new VEKObject(iService.name, nullptr);
  }
  // Concerns the component branch, as a plain new does not return null.
  if (object == nullptr) return row;
  // All the interfaces are tried, not just those in asks, so the report also shows an object that
  // answers more than the facades need.
  for (const Interface& candidate : kInterfaces)
    if (Answers(object, *candidate.iid)) row.answers.push_back(candidate.name);
  // Gives back the reference from creation. The row holds copied names and a pointer into the
  // table, so it stays valid once the object is gone.
  object->Release();
  // Must follow the loop, because it reads the answers. If no interface is answered for
  // kVEKMatPaletteServices, its row says absent although an object was made.
  if (iService.kind == Kind::kLateType) row.present = !row.answers.empty();
  return row;
}

const char* KindName(Kind iKind) { return iKind == Kind::kComponent ? "component" : "lateType"; }

// A template because asks and functions hold const char* while answers holds std::string. Two
// items a and b give ["a","b"], and an empty list gives [].
template <class Text>
std::string JsonArray(const std::vector<Text>& iItems) {
  std::string json = "[";
  for (std::size_t i = 0; i < iItems.size(); ++i) {
    if (i > 0) json += ',';
    json += VEKJsonWriter::Quote(iItems[i]);
  }
  return json + "]";
}

void WriteJson(const std::vector<ServiceRow>& iRows, std::ostream& oOut) {
  oOut << '[';
  for (std::size_t i = 0; i < iRows.size(); ++i) {
    const ServiceRow& row = iRows[i];
    if (i > 0) oOut << ',';
    // The name and kind are quoted, while present is written as a bare true or false so that it
    // reads as a JSON boolean.
    oOut << "{\"name\":" << VEKJsonWriter::Quote(row.service->name)
         << ",\"kind\":" << VEKJsonWriter::Quote(KindName(row.service->kind))
         << ",\"present\":" << (row.present ? "true" : "false")
         << ",\"asks\":" << JsonArray(row.service->asks)
         << ",\"answers\":" << JsonArray(row.answers)
         << ",\"functions\":" << JsonArray(row.service->functions) << '}';
  }
  oOut << "]\n";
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
  // The asks list is left out here; it appears in the JSON alone.
  VEKTextTable table({"NAME", "KIND", "PRESENT", "ANSWERS", "FUNCTIONS"});
  for (const ServiceRow& row : iRows) {
    // The inner braces build a temporary vector of strings from the const char* range, as Joined
    // takes std::string items.
    table.AddRow({row.service->name, KindName(row.service->kind), row.present ? "yes" : "no",
                  Joined(row.answers),
                  Joined({row.service->functions.begin(), row.service->functions.end()})});
  }
  table.Write(oOut);
}

}  // namespace

int RunServicesCommand(const VEKCommandArgs& iArgs, std::ostream& oOut, std::ostream& oErr) {
  VEKCommandOptions options;
  std::string error;
  // The two flags joined here admit the plugin and timeout options besides --json; a failed parse
  // returns before any plugin is handed to Run.
  if (!options.Parse(iArgs, {"--json"}, VEKCommandOptions::kPlugins | VEKCommandOptions::kTimeout,
                     error)) {
    oErr << "vekmat services: " << error << '\n' << kUsage;
    return kVEKExitUsage;
  }
  return VEKPluginCommand::Run(
      "services", options.Plugins(), options.TimeoutSeconds(),
      [&](std::ostream& oReport) {
        std::vector<ServiceRow> rows;
        // Probing belongs inside the callback: done before Run, it would miss the services that
        // the named plugins provide. All rows are complete before the first byte of the report is
        // written.
        for (const Service& service : Services()) rows.push_back(Probe(service));
        if (options.Has("--json")) {
          WriteJson(rows, oReport);
        } else {
          WriteTable(rows, oReport);
        }
        // An absent service is a finding, not a failure, so the callback returns success whatever
        // the rows say.
        return kVEKExitSuccess;
      },
      oOut, oErr);
}
