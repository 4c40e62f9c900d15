// vekmat check: the plugin author's check before shipping. In one child, each
// plugin in turn is loaded, what it registers is found as the difference of
// the platform's registrations before and after its load and listed,
// everything it registers is made, asked (a framework service for the
// interfaces the material tools ask it for) and released, and it is unloaded
// again; the parent turns what the child reports into errors (exit 1) and
// warnings (exit 0, or 1 with --strict).
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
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
#include <VEKSystem/VEKMsgCatalog.h>
#include <VEKSystem/internal/VEKMsgCatalogScanner.h>
#include <VEKSystem/VEKObject.h>
#include <VEKSystem/VEKUnicodeString.h>

#include "VEKCommandOptions.h"
#include "VEKFrameworkNames.h"
#include "VEKInspectorCommands.h"
#include "VEKJsonWriter.h"
#include "VEKNearestName.h"
#include "VEKPluginChild.h"
#include "VEKPluginCommand.h"
#include "VEKPluginLoader.h"
#include "VEKProcessSweep.h"
#include "VEKRegistrationSnapshot.h"
#include "VEKTextTable.h"

namespace {

const char* const kManagerSuffix = VEKFrameworkNames::kManagerSuffix;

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
// What the child is about to make or ask, so that a crash or a hang there
// names it.
const char kDoingRecord[] = "doing";

// ---------------------------------------------------------------- the child

bool EndsWith(const std::string& iText, const std::string& iEnd) {
  // The size is compared first because a longer iEnd would make the unsigned start position wrap
  // round, and compare would throw.
  return iText.size() >= iEnd.size() &&
         iText.compare(iText.size() - iEnd.size(), iEnd.size(), iEnd) == 0;
}

void Error(const std::string& iText) { VEKPluginChild::Record({kErrorRecord, iText}); }
void Warning(const std::string& iText) { VEKPluginChild::Record({kWarningRecord, iText}); }
void Doing(const std::string& iText) { VEKPluginChild::Record({kDoingRecord, iText}); }

// Joins the bases into one record field: "A" and "B" give "A > B", and no bases give an empty
// text. WriteJson splits the field at the same separator, so the two must change together.
std::string Chain(const std::vector<std::string>& iBases) {
  std::string chain;
  for (const std::string& base : iBases) chain += (chain.empty() ? "" : " > ") + base;
  return chain;
}

std::string Objects(std::size_t iCount) {
  return std::to_string(iCount) + (iCount == 1 ? " object" : " objects");
}

// The names whose "<name>_MaterialDomainManager" the registry asks for:
// the built-in disciplines and types, and the extension candidates.
std::set<std::string> AskedDomainNames() {
  const std::vector<std::string>& candidates = VEKFrameworkNames::ExtensionCandidates();
  std::set<std::string> names(candidates.begin(), candidates.end());
  const VEKMDI& registry = VEKMDI::GetSingle();
  for (int i = 1; i <= registry.Size(); ++i) {
    names.insert(registry.Disc(i).Text());
    names.insert(registry.Type(i).Text());
  }
  return names;
}

// Every name the framework asks plugins for, for the "did you mean" hints.
std::vector<std::string> KnownNames(const std::set<std::string>& iAskedNames) {
  std::vector<std::string> known;
  for (const VEKFrameworkNames::Service& service : VEKFrameworkNames::Services())
    known.push_back(service.name);
  for (const std::string& name : iAskedNames) known.push_back(name + kManagerSuffix);
  return known;
}

std::string Hint(const std::string& iName, const std::vector<std::string>& iKnown) {
  const std::string nearest = VEKNearestName::Find(iName, iKnown);
  return nearest.empty() ? std::string() : ": did you mean '" + nearest + "'?";
}

// The objects left alive by what one registration made: the first such leak
// is the cause that later errors (objects alive, registrations left, the
// plugin kept loaded) follow from.
class LeakWatch {
 public:
  // Called after what iWhat made (an object of class iClass) was released,
  // with the live objects counted before it was made.
  void After(const std::string& iWhat, const std::string& iClass, std::size_t iLiveBefore) {
    const std::size_t live = VEKLiveObjectCount();
    if (live <= iLiveBefore) return;
    Error(iWhat + " leaks: " + Objects(live - iLiveBefore) + " still alive after " +
          (iClass.empty() ? std::string("what it made")
                          : "the object it made (class " + iClass + ")") +
          " was released");
    if (_cause.empty()) _cause = "the leak of " + iWhat;
  }
  // " (follows from the leak of ...)", or "" when no leak was found.
  std::string FollowOn() const {
    return _cause.empty() ? std::string() : " (follows from " + _cause + ")";
  }

 private:
  std::string _cause;
};

std::string ClassOf(VEKBaseUnknown* iObject) {
  const char* name = iObject != nullptr ? iObject->IsA() : nullptr;
  return name != nullptr ? name : std::string();
}

// Makes an object of iLateType and asks it for iIID: whether it answers;
// oClass is the class of the implementation that answered.
bool Answers(const std::string& iLateType, const IID& iIID, std::string* oClass = nullptr) {
  VEKObject* object = new VEKObject(iLateType.c_str(), nullptr);
  void* found = nullptr;
  const bool answers = SUCCEEDED(object->QueryInterface(iIID, &found)) && found != nullptr;
  if (found != nullptr) {
    if (oClass != nullptr) *oClass = ClassOf(static_cast<VEKBaseUnknown*>(found));
    static_cast<VEKBaseUnknown*>(found)->Release();
  }
  object->Release();
  return answers;
}

// Where catalog iCatalog is found: texts registered in this process or a
// file of the platform's search path (kSearched), the plugin's own catalog
// folder, which a host that loads it with VEKLoadPlugin searches last
// (kBesidePlugin), or nowhere.
enum class CatalogPlace { kSearched, kBesidePlugin, kNowhere };

bool IsRegularFile(const std::string& iPath) {
  struct stat status {};
  return stat(iPath.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

CatalogPlace FindCatalog(const std::string& iCatalog, const VEKRegistrationSnapshot& iAfter,
                         const std::string& iPluginCatalogs, std::string& oDirectories) {
  for (const auto& text : iAfter.catalogTexts)
    if (text.catalog == iCatalog) return CatalogPlace::kSearched;
  for (const std::string& directory : VEKMsgCatalog::SearchDirectories()) {
    oDirectories += (oDirectories.empty() ? "" : ", ") + directory;
    if (IsRegularFile(directory + '/' + iCatalog + ".nls")) return CatalogPlace::kSearched;
  }
  if (iPluginCatalogs.empty()) return CatalogPlace::kNowhere;
  oDirectories += (oDirectories.empty() ? "" : ", ") + iPluginCatalogs;
  return IsRegularFile(iPluginCatalogs + '/' + iCatalog + ".nls") ? CatalogPlace::kBesidePlugin
                                                                  : CatalogPlace::kNowhere;
}

// Whether the catalog file iPath holds a text under iKey, read as the
// platform's reader reads it.
bool CatalogFileHasKey(const std::string& iPath, const std::string& iKey) {
  std::ifstream file(iPath, std::ios::binary);
  const std::string content((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
  VEKMsgCatalogScanner scanner(content);
  VEKMsgCatalogLine line;
  while (scanner.Next(line))
    if (line.TextCounts() && line.key == iKey) return true;
  return false;
}

// The folder of a plugin's own catalogs: "msgcatalog" beside the file the
// path names (links resolved), or empty when the path does not resolve.
std::string PluginCatalogFolder(const std::string& iPluginPath) {
  char* resolved = realpath(iPluginPath.c_str(), nullptr);
  if (resolved == nullptr) return std::string();
  std::string path(resolved);
  std::free(resolved);
  return path.substr(0, path.rfind('/') + 1) + "msgcatalog";
}

// The registry shows a key its catalog lacks as the display name: warns
// when the catalog or the key the manager names is missing.
void CheckDisplayName(const std::string& iLateType, const std::string& iCatalog,
                      const std::string& iKey, const VEKRegistrationSnapshot& iAfter,
                      const std::string& iPluginCatalogs) {
  if (iCatalog.empty() || iKey.empty()) return;
  const std::string what = "the domain manager '" + iLateType + "'";
  std::string directories;
  const CatalogPlace place = FindCatalog(iCatalog, iAfter, iPluginCatalogs, directories);
  if (place == CatalogPlace::kNowhere) {
    Warning(what + " names the message catalog '" + iCatalog + "', which is in none of the " +
            "catalog directories (" + (directories.empty() ? "none" : directories) +
            "): its domain shows the key '" + iKey + "' as its display name");
    return;
  }
  bool hasKey;
  if (place == CatalogPlace::kBesidePlugin) {
    // The inspector opens the plugin itself, so the platform does not
    // search the plugin's folder here: the file is read directly.
    hasKey = CatalogFileHasKey(iPluginCatalogs + '/' + iCatalog + ".nls", iKey);
  } else {
    const VEKUnicodeString missing("\x01");
    const VEKUnicodeString text = VEKMsgCatalog::BuildMessage(
        VEKString(iCatalog.c_str()), VEKString(iKey.c_str()), nullptr, 0, missing, nullptr);
    hasKey = text.Text() != missing.Text();
  }
  if (!hasKey)
    Warning(what + " names the key '" + iKey + "', which the message catalog '" + iCatalog +
            "' lacks: its domain shows the key as its display name");
}

// Asks the domain manager of iLateType for its integration information:
// a warning when it fails or gives an empty type; the type otherwise.
// iCandidate: the registry builds a row of it, whose display name counts.
std::string CheckManager(const std::string& iLateType, bool iCandidate,
                         const VEKRegistrationSnapshot& iAfter, const std::string& iPluginCatalogs,
                         LeakWatch& ioLeaks) {
  const std::string what = "the domain manager '" + iLateType + "'";
  Doing("asking " + what + " for its integration information");
  const std::size_t live = VEKLiveObjectCount();
  VEKObject* object = new VEKObject(iLateType.c_str(), nullptr);
  void* found = nullptr;
  std::string type, implementationClass;
  if (SUCCEEDED(object->QueryInterface(IID_VEKIMaterialDomainInfo, &found)) && found != nullptr) {
    auto* manager = static_cast<VEKIMaterialDomainInfo*>(static_cast<VEKBaseUnknown*>(found));
    implementationClass = ClassOf(manager);
    VEKUnicodeString typeName, appFeature, catalog, nlsKey, navIcon, navIcon32;
    const HRESULT result = manager->GetIntegrationInformation(&typeName, &appFeature, &catalog,
                                                              &nlsKey, &navIcon, &navIcon32);
    if (FAILED(result)) {
      char code[16];
      std::snprintf(code, sizeof code, "0x%08x", static_cast<unsigned>(result));
      Warning(what + " fails to give its integration information (" + code + ")");
    } else if (typeName.Text().empty()) {
      Warning(what + " gives an empty type");
    }
    type = typeName.Text();
    manager->Release();
    if (iCandidate)
      CheckDisplayName(iLateType, catalog.Text(), nlsKey.Text(), iAfter, iPluginCatalogs);
  }
  object->Release();
  ioLeaks.After(what, implementationClass, live);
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

std::string JoinNames(const std::vector<std::string>& iNames) {
  std::string joined;
  for (std::size_t i = 0; i < iNames.size(); ++i)
    joined += (i == 0 ? "" : i + 1 == iNames.size() ? " and " : ", ") + iNames[i];
  return joined;
}

// Makes each component the plugin registered (what is in force) and asks a
// framework component for the interfaces the material tools ask it for.
void ProbeComponents(const VEKRegistrationSnapshot& iAdded, const std::vector<std::string>& iKnown,
                     LeakWatch& ioLeaks) {
  std::set<std::string> named;
  for (const auto& row : iAdded.components) {
    const VEKFrameworkNames::Service* service = VEKFrameworkNames::FindService(row.name, false);
    if (service == nullptr && named.insert(row.name).second)
      Warning("nothing in the framework asks for the component '" + row.name + "'" +
              Hint(row.name, iKnown));
    if (!row.inForce) continue;
    const std::string what = "component '" + row.name + "'";
    Doing("making " + what);
    const std::size_t live = VEKLiveObjectCount();
    void* made = nullptr;
    if (FAILED(VEKInstantiateComponent(row.name.c_str(), IID_IUnknown, &made)) || made == nullptr) {
      Error(what + " cannot be made");
      continue;
    }
    auto* object = static_cast<VEKBaseUnknown*>(made);
    const std::string madeClass = ClassOf(object);
    std::vector<std::string> deaf;
    if (service != nullptr) {
      for (const VEKFrameworkNames::Interface& asked : service->asks) {
        Doing("asking " + what + " for " + asked.name);
        void* found = nullptr;
        if (SUCCEEDED(object->QueryInterface(*asked.iid, &found)) && found != nullptr) {
          static_cast<VEKBaseUnknown*>(found)->Release();
        } else {
          deaf.push_back(asked.name);
        }
      }
    }
    object->Release();
    if (!deaf.empty())
      Error(what + " gives an object (class " + madeClass + ") that does not answer " +
            JoinNames(deaf) + ", which the material tools ask it for");
    ioLeaks.After(what, madeClass, live);
  }
}

// Makes and asks everything the plugin registered (what is in force).
// iPluginCatalogs: the plugin's own catalog folder.
void Probe(const VEKRegistrationSnapshot& iAfter, const VEKRegistrationSnapshot& iAdded,
           const std::set<std::string>& iAskedNames, const std::string& iPluginCatalogs,
           LeakWatch& ioLeaks) {
  const std::vector<std::string> known = KnownNames(iAskedNames);
  ProbeComponents(iAdded, known, ioLeaks);
  std::vector<std::pair<std::string, std::string>> managers;  // late type, domain name
  std::set<std::string> named;
  std::set<std::pair<std::string, std::string>> checked;  // late type, interface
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
    const bool manager = EndsWith(row.lateType, kManagerSuffix);
    if (!manager && VEKFrameworkNames::FindService(row.lateType, true) == nullptr &&
        named.insert(row.lateType).second)
      Warning("nothing in the framework asks for the late type '" + row.lateType + "'" +
              Hint(row.lateType, known));
    if (!row.inForce) continue;
    checked.insert({row.lateType, row.interfaceName});
    Doing("making and asking " + what);
    const std::size_t live = VEKLiveObjectCount();
    std::string implementationClass;
    const bool answers = Answers(row.lateType, row.iid, &implementationClass);
    ioLeaks.After(what, implementationClass, live);
    if (!answers) {
      Error(what + " gives no object that answers " + row.interfaceName);
      continue;
    }
    if (manager && row.iid == IID_VEKIMaterialDomainInfo)
      managers.push_back({row.lateType, row.lateType.substr(
                                            0, row.lateType.size() - std::strlen(kManagerSuffix))});
  }
  // A framework late type is asked for the interfaces the material tools
  // ask it for, also those it was registered for under another name.
  for (const auto& row : iAdded.implementations) {
    const VEKFrameworkNames::Service* service = VEKFrameworkNames::FindService(row.lateType, true);
    if (service == nullptr || !row.inForce) continue;
    for (const VEKFrameworkNames::Interface& asked : service->asks) {
      if (!checked.insert({row.lateType, asked.name}).second) continue;
      Doing("making late type '" + row.lateType + "' and asking it for " + asked.name);
      if (!Answers(row.lateType, *asked.iid))
        Error("the late type '" + row.lateType + "' gives no object that answers " + asked.name +
              ", which the material tools ask it for");
    }
  }
  // The registry also asks for the type a candidate's manager gives.
  std::set<std::string> asked = iAskedNames;
  std::vector<std::string> types;
  const std::vector<std::string>& candidates = VEKFrameworkNames::ExtensionCandidates();
  for (const auto& manager : managers) {
    const bool candidate =
        std::find(candidates.begin(), candidates.end(), manager.second) != candidates.end();
    types.push_back(CheckManager(manager.first, candidate, iAfter, iPluginCatalogs, ioLeaks));
  }
  for (std::size_t i = 0; i < managers.size(); ++i)
    if (iAskedNames.count(managers[i].second) != 0 && !types[i].empty()) asked.insert(types[i]);
  for (const auto& manager : managers) {
    if (asked.count(manager.second) != 0) continue;
    std::vector<std::string> managerNames;
    for (const std::string& candidate : candidates)
      managerNames.push_back(candidate + kManagerSuffix);
    const std::string nearest = VEKNearestName::Find(manager.first, managerNames);
    Error("the registry never asks for the domain manager late type '" + manager.first + "': '" +
          manager.second + "' is no built-in discipline or type, and a new discipline's domain " +
          "is only added for the extension candidates " + VEKFrameworkNames::CandidateList() +
          " (register its manager under one of them followed by '" + kManagerSuffix + "')" +
          (nearest.empty() ? std::string() : "; did you mean '" + nearest + "'?"));
  }
}

void ReportLeft(const VEKRegistrationSnapshot& iLeft, const std::string& iFollowOn) {
  for (const auto& row : iLeft.implementations) {
    Error(std::string("registration left after dlclose: ") +
          (row.fromDictionary ? "dictionary entry" : "implementation") + " of " +
          row.interfaceName + " for late type '" + row.lateType + "'" + iFollowOn);
  }
  for (const auto& row : iLeft.components)
    Error("registration left after dlclose: component factory '" + row.name + "'" + iFollowOn);
  for (const auto& row : iLeft.catalogTexts)
    Error("registration left after dlclose: catalog text '" + row.key + "' of catalog '" +
          row.catalog + "'" + iFollowOn);
  for (const auto& row : iLeft.knowledgeTypes)
    Error("registration left after dlclose: knowledge type '" + row.name + "'" + iFollowOn);
  for (const auto& row : iLeft.subscriptions)
    Error("registration left after dlclose: subscription for " + row.notificationClass + iFollowOn);
}

// The frameworks of the libraries the inspector itself is made of: a class
// of theirs that a plugin's load declares first is not the plugin's.
std::set<std::string> HostFrameworks() {
  // The framework's service interfaces are declared first, so that a
  // registration of them is listed by name before anything asks for them.
  for (const VEKFrameworkNames::Service& service : VEKFrameworkNames::Services())
    for (const VEKFrameworkNames::Interface& asked : service.asks) asked.metaObject();
  return {VEKObject::MetaObject()->FrameworkName(),
          VEKIMaterialDomainInfo::MetaObject()->FrameworkName(),
          VEKMatBagNLSInfo::MetaObject()->FrameworkName()};
}

void DropHostClasses(VEKRegistrationSnapshot& ioAdded,
                     const std::set<std::string>& iHostFrameworks) {
  ioAdded.classes.erase(std::remove_if(ioAdded.classes.begin(), ioAdded.classes.end(),
                                       [&](const VEKRegistrationSnapshot::Class& iClass) {
                                         return iHostFrameworks.count(iClass.framework) != 0;
                                       }),
                        ioAdded.classes.end());
}

void ReportLeftProcesses() {
  const std::vector<std::string> left = VEKPluginChild::EndLeftProcesses();
  if (!left.empty()) Error("it " + VEKProcessSweep::Left(left));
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
    ReportLeftProcesses();
    VEKPluginChild::EndStep();
    return;
  }
  VEKPluginChild::BeginStep("ask", {iPath});
  const std::size_t liveLoaded = VEKLiveObjectCount();
  const VEKRegistrationSnapshot loaded = VEKRegistrationSnapshot::Take();
  // The listing goes first, so that it is kept when making what it lists
  // ends the check.
  VEKRegistrationSnapshot listed = VEKRegistrationSnapshot::Added(before, loaded);
  DropHostClasses(listed, iHostFrameworks);
  SendRegistrations(listed);
  LeakWatch leaks;
  Probe(loaded, listed, iAskedNames, PluginCatalogFolder(iPath), leaks);
  Doing("");
  // Classes declared on first use count too.
  VEKRegistrationSnapshot later =
      VEKRegistrationSnapshot::Added(loaded, VEKRegistrationSnapshot::Take());
  DropHostClasses(later, iHostFrameworks);
  SendRegistrations(later);
  if (listed.Empty() && later.Empty()) Warning("it registers nothing");
  const std::size_t liveAsked = VEKLiveObjectCount();
  if (liveAsked > liveLoaded)
    Error(Objects(liveAsked - liveLoaded) + " still alive after everything made was released" +
          leaks.FollowOn());

  VEKPluginChild::BeginStep("unload", {iPath});
  if (!VEKPluginLoader::Close(handle, error)) Error("dlclose failed: " + error);
  VEKRegistrationSnapshot left =
      VEKRegistrationSnapshot::Added(before, VEKRegistrationSnapshot::Take());
  left.classes.clear();  // meta-classes live as long as the platform
  const std::size_t liveUnloaded = VEKLiveObjectCount();
  // Objects of the plugin still alive keep it loaded, and with it the
  // registrations its unloading would remove.
  const bool objectsLeft = !loadedBefore && liveUnloaded > liveBefore;
  std::string followOn = leaks.FollowOn();
  if (followOn.empty() && objectsLeft) followOn = " (follows from the objects of it still alive)";
  if (loadedBefore) {
    Warning("it was loaded before the check, so its unloading is not checked");
  } else if (objectsLeft) {
    Error(Objects(liveUnloaded - liveBefore) + " of it still alive after dlclose" +
          leaks.FollowOn());
  } else if (VEKPluginLoader::IsMapped(iPath)) {
    Error("still mapped after dlclose with no object of it alive");
  }
  ReportLeft(left, objectsLeft ? followOn : std::string());
  ReportLeftProcesses();
  VEKPluginChild::EndStep();
}

// --------------------------------------------------------------- the parent

struct PluginReport {
  std::string plugin;
  std::string doing;  // what the child was making or asking last
  std::map<std::string, std::vector<std::vector<std::string>>> registrations;  // by kind
  std::vector<std::string> errors;
  std::vector<std::string> warnings;
};

// The kinds of registration, in the order of the report, with their JSON
// keys and the names of their fields.
struct Kind {
  // Describes how one kind of record is printed. The keys follow the order of the record's fields;
  // the first is the heading in text form, so detailLabels has one entry fewer, and its entry f -
  // 1 belongs to key f.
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

// The step the child ended in, and in the asking step what it was making
// or asking, said as part of an error.
std::string StepFailure(const VEKPluginChild::Outcome& iOutcome, const std::string& iDoing,
                        int iTimeoutSeconds) {
  const std::string doing = iOutcome.step == "load"     ? "loading"
                            : iOutcome.step == "unload" ? "unloading"
                            : !iDoing.empty()           ? iDoing
                                                        : "making and asking what it registers";
  if (iOutcome.end == VEKPluginChild::End::kTimedOut)
    return "did not answer within " + std::to_string(iTimeoutSeconds) + " s while " + doing;
  return doing + " failed: " + iOutcome.reason;
}

// Turns the child's records into ioReports; oUnblamed says what went wrong
// that no plugin can be named for.
void Collect(const VEKPluginChild::Outcome& iOutcome, int iTimeoutSeconds,
             std::vector<PluginReport>& ioReports, std::string& oUnblamed) {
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
    if (kind == kDoingRecord && !rest.empty()) {
      report->doing = rest.front();
    } else if (kind == kErrorRecord && !rest.empty()) {
      report->errors.push_back(rest.front());
    } else if (kind == kWarningRecord && !rest.empty()) {
      report->warnings.push_back(rest.front());
    } else {
      report->registrations[kind].push_back(rest);
    }
  }
  PluginReport* current = iOutcome.step.empty() ? nullptr : reportOf(iOutcome.plugins);
  if (!iOutcome.leftProcesses.empty()) {
    PluginReport* blamed = current != nullptr ? current : reportOf(iOutcome.plugins);
    const std::string left = ' ' + VEKProcessSweep::Left(iOutcome.leftProcesses);
    if (blamed != nullptr) {
      blamed->errors.push_back("it" + left);
    } else {
      oUnblamed = "the check" + left;
    }
  }
  if (iOutcome.end == VEKPluginChild::End::kFinished) return;
  const std::string failure = current != nullptr
                                  ? StepFailure(iOutcome, current->doing, iTimeoutSeconds)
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

// The parts of a base chain "A > B > C"; none for an empty chain.
std::vector<std::string> ChainParts(const std::string& iChain) {
  std::vector<std::string> parts;
  for (std::size_t at = 0; !iChain.empty() && at <= iChain.size();) {
    const std::size_t next = iChain.find(" > ", at);
    parts.push_back(iChain.substr(at, next - at));
    if (next == std::string::npos) break;
    at = next + 3;
  }
  return parts;
}

void WriteJson(const std::vector<PluginReport>& iReports, std::ostream& oOut) {
  std::size_t errors = 0, warnings = 0;
  VEKJsonWriter json(oOut);
  json.BeginObject();
  json.ObjectsField("plugins", iReports, [&](const PluginReport& report) {
    json.Field("plugin", report.plugin);
    for (const Kind& kind : Kinds()) {
      const auto found = report.registrations.find(kind.record);
      const std::vector<std::vector<std::string>> none;
      const auto& rows = found != report.registrations.end() ? found->second : none;
      json.ObjectsField(JsonKey(kind.record), rows, [&](const std::vector<std::string>& fields) {
        for (std::size_t f = 0; f < kind.keys.size(); ++f) {
          const std::string value = f < fields.size() ? fields[f] : std::string();
          if (std::string(kind.keys[f]) == "baseChain") {
            json.StringsField(kind.keys[f], ChainParts(value));
          } else {
            json.Field(kind.keys[f], value);
          }
        }
      });
    }
    json.StringsField("errors", report.errors);
    json.StringsField("warnings", report.warnings);
    errors += report.errors.size();
    warnings += report.warnings.size();
  });
  json.Field("errorCount", errors);
  json.Field("warningCount", warnings);
  json.EndObject();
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
        // A record with the name alone, such as a component factory, is complete with its heading
        // line.
        if (fields.size() < 2) continue;
        VEKTextTable details({"", ""});
        for (std::size_t f = 1; f < fields.size() && f < kind.keys.size(); ++f)
          details.AddRow({std::string("  ") + kind.detailLabels[f - 1], fields[f]});
        // The table goes to a string first because its heading row is blank here and has to be cut
        // off, up to and including the first line break.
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

// Loading, asking and unloading.
constexpr std::size_t kStepsPerPlugin = 3;

int Run(const VEKCommandArgs& iArgs, std::ostream& oOut, std::ostream& oErr) {
  VEKCommandOptions options;
  std::string error;
  if (!options.Parse(iArgs, {"--json", "--strict"},
                     VEKCommandOptions::kArguments | VEKCommandOptions::kTimeout, error)) {
    return kVEKCheckCommand.UsageError(oErr, error);
  }
  if (options.Arguments().empty()) {
    return kVEKCheckCommand.UsageError(oErr, "no plugin to check");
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
      timeout, static_cast<int>(kStepsPerPlugin * paths.size()));
  std::string unblamed;
  Collect(outcome, timeout, reports, unblamed);
  if (outcome.end == VEKPluginChild::End::kTimedOut && !outcome.plugins.empty())
    oErr << "vekmat check: " << VEKPluginCommand::Failure(outcome, timeout) << '\n';
  if (!unblamed.empty()) oErr << "vekmat check: " << unblamed << '\n';
  if (options.Has("--json")) {
    WriteJson(reports, oOut);
  } else {
    WriteText(reports, oOut);
  }
  // --strict: a warning fails the check too, for continuous integration.
  const bool strict = options.Has("--strict");
  for (const PluginReport& report : reports)
    if (!report.errors.empty() || (strict && !report.warnings.empty())) return kVEKExitFailure;
  return unblamed.empty() ? kVEKExitSuccess : kVEKExitFailure;
}

}  // namespace

const VEKInspectorCommand kVEKCheckCommand = {
    "check", "PLUGIN... [--json] [--strict] [--timeout SECONDS]",
    "      Checks each PLUGIN before it ships: loads it, lists what it registers\n"
    "      (classes, dictionary entries, component factories, late-type\n"
    "      implementations, catalog texts, knowledge types, subscriptions), makes\n"
    "      and asks each of them, releases everything and unloads it. Errors (exit\n"
    "      status 1): a class name declared differently elsewhere, a load that\n"
    "      crashes, throws, exits or does not finish in time, a component or\n"
    "      implementation that cannot be made or does not answer its interface,\n"
    "      a framework component or late type that does not answer the\n"
    "      interface the material tools ask it for, a domain manager for a late\n"
    "      type the registry never asks for, a registration whose objects leak\n"
    "      (errors that follow from a leak say so), registrations left after\n"
    "      dlclose, a plugin still mapped after dlclose with none of its objects\n"
    "      alive, processes it left running, and a crash or hang while a\n"
    "      registration was made or asked (named). Warnings: a component or late\n"
    "      type nothing in the framework asks for (with the nearest known name),\n"
    "      a manager whose integration information fails or gives an empty\n"
    "      type, a manager whose message catalog or key is missing, an\n"
    "      implementation that shadows an earlier one, a plugin that registers\n"
    "      nothing. --strict makes a warning fail the check too (exit status 1).\n"
    "      --json prints one JSON object instead: \"plugins\"\n"
    "      (one object per PLUGIN with \"plugin\" (its path), \"classes\" (with\n"
    "      \"name\", \"framework\", \"lateType\", \"baseChain\"), \"dictionaryEntries\"\n"
    "      (\"lateType\", \"interface\", \"implementation\"), \"componentFactories\"\n"
    "      (\"name\"), \"implementations\" (\"lateType\", \"interface\"),\n"
    "      \"catalogTexts\" (\"catalog\", \"key\", \"text\"), \"knowledgeTypes\"\n"
    "      (\"name\", \"typeName\"), \"subscriptions\" (\"notificationClass\"),\n"
    "      \"errors\" and \"warnings\" (texts)), \"errorCount\" and\n"
    "      \"warningCount\". Each error and warning, its cause and its fix: the\n"
    "      troubleshooting page of the documentation.\n",
    Run};
