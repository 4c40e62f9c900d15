// vekmat check PLUGIN... [--json] [--timeout SECONDS]: the plugin author's
// check before shipping. In one child, each plugin in turn is loaded, what
// it registers is found as the difference of the platform's registrations
// before and after its load, everything it registers is made, asked and
// released, and it is unloaded again; the parent turns what the child
// reports into errors (exit 1) and warnings (exit 0).
#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <VEKMatFramework/VEKIMaterialDomainInfo.h>
#include <VEKMatInterfaces/VEKMDI.h>
#include <VEKMatInterfaces/VEKMatBagNLSInfo.h>
#include <VEKSystem/VEKBaseUnknown.h>
#include <VEKSystem/VEKInstantiateComponent.h>
#include <VEKSystem/VEKObject.h>
#include <VEKSystem/VEKUnicodeString.h>

#include "VEKCommandOptions.h"
#include "VEKInspectorCommands.h"
#include "VEKJsonWriter.h"
#include "VEKPluginChild.h"
#include "VEKPluginCommand.h"
#include "VEKPluginLoader.h"
#include "VEKRegistrationSnapshot.h"
#include "VEKTextTable.h"

namespace {

const char kUsage[] = "usage: vekmat check PLUGIN... [--json] [--timeout SECONDS]\n";
const char kManagerSuffix[] = "_MaterialDomainManager";

// The extension disciplines whose domain managers the registry asks for,
// as VEKMDI.h lists them; the built-in disciplines and types are asked of
// the registry itself.
const char* const kExtensionCandidates[] = {
    "dsc_matref_rep_Sample",
    "dsc_matref_rep_RDM_DAV",
    "dsc_matref_rep_Zelvo",
};

// The kinds of record the child sends, as their first field.
const char kClassRecord[] = "class";
const char kEntryRecord[] = "dictionaryEntry";
const char kComponentRecord[] = "componentFactory";
const char kImplementationRecord[] = "implementation";
const char kTextRecord[] = "catalogText";
const char kKnowledgeRecord[] = "knowledgeType";
const char kSubscriptionRecord[] = "subscription";
const char kErrorRecord[] = "error";
const char kWarningRecord[] = "warning";

// ---------------------------------------------------------------- the child

bool EndsWith(const std::string& iText, const std::string& iEnd) {
  return iText.size() >= iEnd.size() &&
         iText.compare(iText.size() - iEnd.size(), iEnd.size(), iEnd) == 0;
}

void Error(const std::string& iText) { VEKPluginChild::Record({kErrorRecord, iText}); }
void Warning(const std::string& iText) { VEKPluginChild::Record({kWarningRecord, iText}); }

std::string Chain(const std::vector<std::string>& iBases) {
  std::string chain;
  for (const std::string& base : iBases) chain += (chain.empty() ? "" : " > ") + base;
  return chain;
}

// The names whose "<name>_MaterialDomainManager" the registry asks for:
// the built-in disciplines and types, and the extension candidates.
std::set<std::string> AskedDomainNames() {
  std::set<std::string> names(std::begin(kExtensionCandidates), std::end(kExtensionCandidates));
  const VEKMDI& registry = VEKMDI::GetSingle();
  for (int i = 1; i <= registry.Size(); ++i) {
    names.insert(registry.Disc(i).Text());
    names.insert(registry.Type(i).Text());
  }
  return names;
}

// Makes an object of iLateType and asks it for iIID: whether it answers.
bool Answers(const std::string& iLateType, const IID& iIID) {
  VEKObject* object = new VEKObject(iLateType.c_str(), nullptr);
  void* found = nullptr;
  const bool answers = SUCCEEDED(object->QueryInterface(iIID, &found)) && found != nullptr;
  if (found != nullptr) static_cast<VEKBaseUnknown*>(found)->Release();
  object->Release();
  return answers;
}

// Asks the domain manager of iLateType for its integration information:
// a warning when it fails or gives an empty type; the type otherwise.
std::string CheckManager(const std::string& iLateType) {
  VEKObject* object = new VEKObject(iLateType.c_str(), nullptr);
  void* found = nullptr;
  std::string type;
  if (SUCCEEDED(object->QueryInterface(IID_VEKIMaterialDomainInfo, &found)) && found != nullptr) {
    auto* manager = static_cast<VEKIMaterialDomainInfo*>(static_cast<VEKBaseUnknown*>(found));
    VEKUnicodeString typeName, appFeature, catalog, nlsKey, navIcon, navIcon32;
    const HRESULT result = manager->GetIntegrationInformation(&typeName, &appFeature, &catalog,
                                                              &nlsKey, &navIcon, &navIcon32);
    if (FAILED(result)) {
      char code[16];
      std::snprintf(code, sizeof code, "0x%08x", static_cast<unsigned>(result));
      Warning("the domain manager '" + iLateType + "' fails to give its integration information (" +
              code + ")");
    } else if (typeName.Text().empty()) {
      Warning("the domain manager '" + iLateType + "' gives an empty type");
    }
    type = typeName.Text();
    manager->Release();
  }
  object->Release();
  return type;
}

void SendRegistrations(const VEKRegistrationSnapshot& iAdded) {
  for (const auto& row : iAdded.classes)
    VEKPluginChild::Record({kClassRecord, row.name, row.framework, row.lateType, Chain(row.bases)});
  for (const auto& row : iAdded.implementations) {
    if (row.fromDictionary) {
      VEKPluginChild::Record(
          {kEntryRecord, row.lateType, row.interfaceName, row.implementationClass});
    } else {
      VEKPluginChild::Record({kImplementationRecord, row.lateType, row.interfaceName});
    }
  }
  for (const auto& row : iAdded.components) VEKPluginChild::Record({kComponentRecord, row.name});
  for (const auto& row : iAdded.catalogTexts)
    VEKPluginChild::Record({kTextRecord, row.catalog, row.key, row.text});
  for (const auto& row : iAdded.knowledgeTypes)
    VEKPluginChild::Record({kKnowledgeRecord, row.name, row.typeName});
  for (const auto& row : iAdded.subscriptions)
    VEKPluginChild::Record({kSubscriptionRecord, row.notificationClass});
}

// Makes and asks everything the plugin registered (what is in force).
void Probe(const VEKRegistrationSnapshot& iAfter, const VEKRegistrationSnapshot& iAdded,
           const std::set<std::string>& iAskedNames) {
  for (const auto& row : iAdded.components) {
    if (!row.inForce) continue;
    void* made = nullptr;
    if (FAILED(VEKInstantiateComponent(row.name.c_str(), IID_IUnknown, &made)) || made == nullptr) {
      Error("component '" + row.name + "' cannot be made");
      continue;
    }
    static_cast<VEKBaseUnknown*>(made)->Release();
  }
  std::vector<std::pair<std::string, std::string>> managers;  // late type, domain name
  for (const auto& row : iAdded.implementations) {
    const std::string what =
        "the implementation of " + row.interfaceName + " for late type '" + row.lateType + "'";
    for (const auto& other : iAfter.implementations) {
      if (other.token < row.token && other.lateType == row.lateType &&
          other.interfaceName == row.interfaceName) {
        Warning(what + " shadows one already registered");
        break;
      }
    }
    if (!row.inForce) continue;
    if (!Answers(row.lateType, row.iid)) {
      Error(what + " gives no object that answers " + row.interfaceName);
      continue;
    }
    if (EndsWith(row.lateType, kManagerSuffix) && row.iid == IID_VEKIMaterialDomainInfo)
      managers.push_back({row.lateType, row.lateType.substr(
                                            0, row.lateType.size() - (sizeof kManagerSuffix - 1))});
  }
  // The registry also asks for the type a candidate's manager gives.
  std::set<std::string> asked = iAskedNames;
  std::vector<std::string> types;
  for (const auto& manager : managers) types.push_back(CheckManager(manager.first));
  for (std::size_t i = 0; i < managers.size(); ++i)
    if (iAskedNames.count(managers[i].second) != 0 && !types[i].empty()) asked.insert(types[i]);
  for (const auto& manager : managers) {
    if (asked.count(manager.second) != 0) continue;
    Warning("the registry never asks for the domain manager late type '" + manager.first + "': '" +
            manager.second + "' is no built-in discipline or type and no extension candidate");
  }
}

void ReportLeft(const VEKRegistrationSnapshot& iLeft) {
  for (const auto& row : iLeft.implementations) {
    Error(std::string("registration left after dlclose: ") +
          (row.fromDictionary ? "dictionary entry" : "implementation") + " of " +
          row.interfaceName + " for late type '" + row.lateType + "'");
  }
  for (const auto& row : iLeft.components)
    Error("registration left after dlclose: component factory '" + row.name + "'");
  for (const auto& row : iLeft.catalogTexts)
    Error("registration left after dlclose: catalog text '" + row.key + "' of catalog '" +
          row.catalog + "'");
  for (const auto& row : iLeft.knowledgeTypes)
    Error("registration left after dlclose: knowledge type '" + row.name + "'");
  for (const auto& row : iLeft.subscriptions)
    Error("registration left after dlclose: subscription for " + row.notificationClass);
}

std::string Objects(std::size_t iCount) {
  return std::to_string(iCount) + (iCount == 1 ? " object" : " objects");
}

// The frameworks of the libraries the inspector itself is made of: a class
// of theirs that a plugin's load declares first is not the plugin's.
std::set<std::string> HostFrameworks() {
  return {VEKObject::MetaObject()->FrameworkName(),
          VEKIMaterialDomainInfo::MetaObject()->FrameworkName(),
          VEKMatBagNLSInfo::MetaObject()->FrameworkName()};
}

void CheckPlugin(const std::string& iPath, const std::set<std::string>& iAskedNames,
                 const std::set<std::string>& iHostFrameworks) {
  VEKPluginChild::BeginStep("load", {iPath});
  const bool loadedBefore = VEKPluginLoader::IsMapped(iPath);
  const VEKRegistrationSnapshot before = VEKRegistrationSnapshot::Take();
  const std::size_t liveBefore = VEKLiveObjectCount();
  std::string error;
  void* handle = VEKPluginLoader::Open(iPath, error);
  if (handle == nullptr) {
    Error(error);
    VEKPluginChild::EndStep();
    return;
  }
  VEKPluginChild::BeginStep("ask", {iPath});
  const std::size_t liveLoaded = VEKLiveObjectCount();
  const VEKRegistrationSnapshot loaded = VEKRegistrationSnapshot::Take();
  const VEKRegistrationSnapshot addedAtLoad = VEKRegistrationSnapshot::Added(before, loaded);
  Probe(loaded, addedAtLoad, iAskedNames);
  // Classes declared on first use count too.
  VEKRegistrationSnapshot added =
      VEKRegistrationSnapshot::Added(before, VEKRegistrationSnapshot::Take());
  added.classes.erase(std::remove_if(added.classes.begin(), added.classes.end(),
                                     [&](const VEKRegistrationSnapshot::Class& iClass) {
                                       return iHostFrameworks.count(iClass.framework) != 0;
                                     }),
                      added.classes.end());
  SendRegistrations(added);
  if (added.Empty()) Warning("it registers nothing");
  const std::size_t liveAsked = VEKLiveObjectCount();
  if (liveAsked > liveLoaded)
    Error(Objects(liveAsked - liveLoaded) + " still alive after everything made was released");

  VEKPluginChild::BeginStep("unload", {iPath});
  if (!VEKPluginLoader::Close(handle, error)) Error("dlclose failed: " + error);
  VEKRegistrationSnapshot left =
      VEKRegistrationSnapshot::Added(before, VEKRegistrationSnapshot::Take());
  left.classes.clear();  // meta-classes live as long as the platform
  ReportLeft(left);
  const std::size_t liveUnloaded = VEKLiveObjectCount();
  if (loadedBefore) {
    Warning("it was loaded before the check, so its unloading is not checked");
  } else if (liveUnloaded > liveBefore) {
    Error(Objects(liveUnloaded - liveBefore) + " of it still alive after dlclose");
  } else if (VEKPluginLoader::IsMapped(iPath)) {
    Error("still mapped after dlclose with no object of it alive");
  }
  VEKPluginChild::EndStep();
}

// --------------------------------------------------------------- the parent

struct PluginReport {
  std::string plugin;
  std::map<std::string, std::vector<std::vector<std::string>>> registrations;  // by kind
  std::vector<std::string> errors;
  std::vector<std::string> warnings;
};

// The kinds of registration, in the order of the report, with their JSON
// keys and the names of their fields.
struct Kind {
  const char* record;
  const char* label;
  std::vector<const char*> keys;
  std::vector<const char*> detailLabels;  // of the keys after the first
};
const std::vector<Kind>& Kinds() {
  static const std::vector<Kind> kinds = {
      {kClassRecord,
       "class",
       {"name", "framework", "lateType", "baseChain"},
       {"framework", "late type", "base chain"}},
      {kEntryRecord,
       "dictionary entry",
       {"lateType", "interface", "implementation"},
       {"interface", "implementation"}},
      {kComponentRecord, "component factory", {"name"}, {}},
      {kImplementationRecord, "implementation", {"lateType", "interface"}, {"interface"}},
      {kTextRecord, "catalog text", {"catalog", "key", "text"}, {"key", "text"}},
      {kKnowledgeRecord, "knowledge type", {"name", "typeName"}, {"type name"}},
      {kSubscriptionRecord, "subscription", {"notificationClass"}, {}},
  };
  return kinds;
}

const char* JsonKey(const std::string& iRecord) {
  if (iRecord == kClassRecord) return "classes";
  if (iRecord == kEntryRecord) return "dictionaryEntries";
  if (iRecord == kComponentRecord) return "componentFactories";
  if (iRecord == kImplementationRecord) return "implementations";
  if (iRecord == kTextRecord) return "catalogTexts";
  if (iRecord == kSubscriptionRecord) return "subscriptions";
  return "knowledgeTypes";
}

// The step the child ended in, said as part of an error.
std::string StepFailure(const VEKPluginChild::Outcome& iOutcome, int iTimeoutSeconds) {
  const std::string doing = iOutcome.step == "load"     ? "loading"
                            : iOutcome.step == "unload" ? "unloading"
                                                        : "making and asking what it registers";
  if (iOutcome.end == VEKPluginChild::End::kTimedOut)
    return "did not answer within " + std::to_string(iTimeoutSeconds) + " s while " + doing;
  return doing + " failed: " + iOutcome.reason;
}

void Collect(const VEKPluginChild::Outcome& iOutcome, int iTimeoutSeconds,
             std::vector<PluginReport>& ioReports) {
  const auto reportOf = [&](const std::vector<std::string>& iPlugins) -> PluginReport* {
    if (iPlugins.empty()) return nullptr;
    for (PluginReport& report : ioReports)
      if (report.plugin == iPlugins.front()) return &report;
    return nullptr;
  };
  for (const VEKPluginChild::Outcome::Record& record : iOutcome.records) {
    PluginReport* report = reportOf(record.plugins);
    if (report == nullptr || record.fields.empty()) continue;
    const std::string& kind = record.fields.front();
    const std::vector<std::string> rest(record.fields.begin() + 1, record.fields.end());
    if (kind == kErrorRecord && !rest.empty()) {
      report->errors.push_back(rest.front());
    } else if (kind == kWarningRecord && !rest.empty()) {
      report->warnings.push_back(rest.front());
    } else {
      report->registrations[kind].push_back(rest);
    }
  }
  if (iOutcome.end == VEKPluginChild::End::kFinished) return;
  PluginReport* current = iOutcome.step.empty() ? nullptr : reportOf(iOutcome.plugins);
  const std::string failure = current != nullptr
                                  ? StepFailure(iOutcome, iTimeoutSeconds)
                                  : VEKPluginCommand::Failure(iOutcome, iTimeoutSeconds);
  bool after = current == nullptr;
  for (PluginReport& report : ioReports) {
    if (&report == current) {
      report.errors.push_back(failure);
      after = true;
    } else if (after && report.errors.empty() && report.registrations.empty() &&
               report.warnings.empty()) {
      report.errors.push_back(current != nullptr ? "not checked: the check ended at plugin '" +
                                                       current->plugin + "'"
                                                 : "not checked: " + failure);
    }
  }
}

void WriteJson(const std::vector<PluginReport>& iReports, std::ostream& oOut) {
  const auto q = &VEKJsonWriter::Quote;
  std::size_t errors = 0, warnings = 0;
  oOut << "{\"plugins\":[";
  for (std::size_t p = 0; p < iReports.size(); ++p) {
    const PluginReport& report = iReports[p];
    oOut << (p > 0 ? "," : "") << "{\"plugin\":" << q(report.plugin);
    for (const Kind& kind : Kinds()) {
      oOut << ",\"" << JsonKey(kind.record) << "\":[";
      const auto found = report.registrations.find(kind.record);
      const std::size_t count = found != report.registrations.end() ? found->second.size() : 0;
      for (std::size_t r = 0; r < count; ++r) {
        const std::vector<std::string>& fields = found->second[r];
        oOut << (r > 0 ? "," : "") << '{';
        for (std::size_t f = 0; f < kind.keys.size(); ++f) {
          const std::string value = f < fields.size() ? fields[f] : std::string();
          oOut << (f > 0 ? "," : "") << q(kind.keys[f]) << ':';
          if (std::string(kind.keys[f]) == "baseChain") {
            oOut << '[';
            std::size_t at = 0;
            bool first = true;
            while (!value.empty() && at <= value.size()) {
              const std::size_t next = value.find(" > ", at);
              oOut << (first ? "" : ",") << q(value.substr(at, next - at));
              first = false;
              if (next == std::string::npos) break;
              at = next + 3;
            }
            oOut << ']';
          } else {
            oOut << q(value);
          }
        }
        oOut << '}';
      }
      oOut << ']';
    }
    for (const auto& list :
         {std::make_pair("errors", &report.errors), std::make_pair("warnings", &report.warnings)}) {
      oOut << ",\"" << list.first << "\":[";
      for (std::size_t i = 0; i < list.second->size(); ++i)
        oOut << (i > 0 ? "," : "") << q((*list.second)[i]);
      oOut << ']';
    }
    oOut << '}';
    errors += report.errors.size();
    warnings += report.warnings.size();
  }
  oOut << "],\"errorCount\":" << errors << ",\"warningCount\":" << warnings << "}\n";
}

std::string Counted(std::size_t iCount, const char* iWhat) {
  return std::to_string(iCount) + ' ' + iWhat + (iCount == 1 ? "" : "s");
}

void WriteText(const std::vector<PluginReport>& iReports, std::ostream& oOut) {
  for (std::size_t p = 0; p < iReports.size(); ++p) {
    const PluginReport& report = iReports[p];
    if (p > 0) oOut << '\n';
    oOut << "plugin " << VEKTextTable::Escape(report.plugin) << ": "
         << (report.errors.empty() ? "ok" : "FAILED") << ", "
         << Counted(report.errors.size(), "error") << ", "
         << Counted(report.warnings.size(), "warning") << '\n';
    // One block per registration: its kind and name, then its details as
    // an indented two-column table, so that long late types keep within
    // the width of a terminal.
    for (const Kind& kind : Kinds()) {
      const auto found = report.registrations.find(kind.record);
      if (found == report.registrations.end()) continue;
      for (const std::vector<std::string>& fields : found->second) {
        oOut << kind.label << ' ' << VEKTextTable::Escape(fields.empty() ? "" : fields[0]) << '\n';
        if (fields.size() < 2) continue;
        VEKTextTable details({"", ""});
        for (std::size_t f = 1; f < fields.size() && f < kind.keys.size(); ++f)
          details.AddRow({std::string("  ") + kind.detailLabels[f - 1], fields[f]});
        std::ostringstream written;
        details.Write(written);
        oOut << written.str().substr(written.str().find('\n') + 1);  // without the heading
      }
    }
    for (const std::string& error : report.errors)
      oOut << "error: " << VEKTextTable::Escape(error) << '\n';
    for (const std::string& warning : report.warnings)
      oOut << "warning: " << VEKTextTable::Escape(warning) << '\n';
  }
}

}  // namespace

int RunCheckCommand(const VEKCommandArgs& iArgs, std::ostream& oOut, std::ostream& oErr) {
  VEKCommandOptions options;
  std::string error;
  if (!options.Parse(iArgs, {"--json"}, VEKCommandOptions::kArguments | VEKCommandOptions::kTimeout,
                     error)) {
    oErr << "vekmat check: " << error << '\n' << kUsage;
    return kVEKExitUsage;
  }
  if (options.Arguments().empty()) {
    oErr << "vekmat check: no plugin to check\n" << kUsage;
    return kVEKExitUsage;
  }
  std::vector<PluginReport> reports;
  std::vector<std::string> paths;
  for (const std::string& plugin : options.Arguments()) {
    std::string path;
    PluginReport report;
    if (VEKPluginLoader::Resolve(plugin, path, error)) {
      // A plugin given twice is checked once: its report is one.
      if (std::find(paths.begin(), paths.end(), path) != paths.end()) continue;
      report.plugin = path;
      paths.push_back(path);
    } else {
      report.plugin = plugin;
      report.errors.push_back(error);
    }
    reports.push_back(report);
  }
  const int timeout = options.TimeoutSeconds();
  const VEKPluginChild::Outcome outcome = VEKPluginChild::Run(
      [&](std::ostream&) {
        const std::set<std::string> asked = AskedDomainNames();
        const std::set<std::string> hostFrameworks = HostFrameworks();
        for (const std::string& path : paths) CheckPlugin(path, asked, hostFrameworks);
        return kVEKExitSuccess;
      },
      timeout);
  Collect(outcome, timeout, reports);
  if (outcome.end == VEKPluginChild::End::kTimedOut && !outcome.plugins.empty())
    oErr << "vekmat check: " << VEKPluginCommand::Failure(outcome, timeout) << '\n';
  if (options.Has("--json")) {
    WriteJson(reports, oOut);
  } else {
    WriteText(reports, oOut);
  }
  for (const PluginReport& report : reports)
    if (!report.errors.empty()) return kVEKExitFailure;
  return kVEKExitSuccess;
}
