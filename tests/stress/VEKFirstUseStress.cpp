// Concurrent first use of the state that the library and the platform build
// lazily or share between callers (the domain registry, the environment
// lists, the catalog cache, the two held managers, the bag NLS info
// instance, the library's meta-class caches): eight threads wait behind a
// barrier, then all touch the state at once, and every thread must see the
// same, complete result. One case per process, named on the command line, so that each run
// really is the first use; tests/stress/VEKRepeatProcess.cmake runs a case
// many times, and the tsan preset turns every race into a failure.
//
//   VEKFirstUseStress --list     the case names
//   VEKFirstUseStress CASE       runs CASE once: exit 0 passed, 1 failed, 2 usage
//
// To add a case, write a function that the eight threads run (it gets the
// thread's number and returns what the thread saw, as text) and one that
// checks the threads' answers afterwards, add a row to kCases and the name
// to the case list in tests/stress.cmake.
#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <VEKMatFramework/VEKIMatVisuManager.h>
#include <VEKMatFramework/VEKIMatVisuRefreshManager.h>
#include <VEKMatFramework/VEKMatComponentNames.h>
#include <VEKMatInterfaces/VEKAppMatAddNotif.h>
#include <VEKMatInterfaces/VEKAppMatChangeNotif.h>
#include <VEKMatInterfaces/VEKAppMatRemoveNotif.h>
#include <VEKMatInterfaces/VEKAppliedMatNotif.h>
#include <VEKMatInterfaces/VEKMDI.h>
#include <VEKMatInterfaces/VEKMatBagNLSInfo.h>
#include <VEKMatInterfaces/VEKMatEnvVariableMgr.h>
#include <VEKMatInterfaces/VEKMaterialProtectedTools.h>
#include <VEKSystem/VEKMetaClass.h>
#include <VEKSystem/VEKMsgCatalog.h>
#include <VEKSystem/VEKSystemRegistration.h>
#include <VEKSystem/VEKSystemTestKit.h>

#ifndef VEK_SAMPLE_PLUGIN_PATH
#error "VEK_SAMPLE_PLUGIN_PATH must give the path of the example plugin"
#endif
#ifndef VEK_CATALOG_DIR
#error "VEK_CATALOG_DIR must give the build tree's message catalog directory"
#endif

namespace {

constexpr int kThreads = 8;

// What one case checks; an empty text means it passed.
using Work = std::string (*)(int iThread);
using Check = std::string (*)(const std::vector<std::string>& iAnswers);

struct Case {
  const char* name;
  // Runs once before the threads start (may be null).
  void (*prepare)();
  Work work;
  Check check;
  // The state keeps platform objects for the rest of the process (the
  // registry holds its knowledge types); other cases must give all back.
  bool keepsObjects;
};

// Every thread must have seen the same answer, which must not be empty.
std::string AllEqual(const std::vector<std::string>& iAnswers) {
  for (const std::string& answer : iAnswers) {
    if (answer.empty()) return "a thread saw nothing";
    if (answer != iAnswers.front())
      return "threads disagree: '" + iAnswers.front() + "' vs '" + answer + "'";
  }
  return std::string();
}

// --- the domain registry -----------------------------------------------------

// The whole table as one text: what a thread saw of the registry.
std::string RegistryText() {
  const VEKMDI& mdi = VEKMDI::GetSingle();
  std::string text = std::to_string(mdi.Size());
  for (int row = 1; row <= mdi.Size(); ++row) {
    text += '|' + mdi.Type(row).Text() + ',' + mdi.Disc(row).Text() + ',' + mdi.Nls(row).Text() +
            ',' + (mdi.LqeType(row) ? "type" : "notype") + ',' + std::to_string(mdi.IsKTA(row));
  }
  return text;
}

std::string RegistryWork(int) { return RegistryText(); }

void PrepareCatalogs() { setenv("VEK_MSGCATALOG_PATH", VEK_CATALOG_DIR, 1); }

void PrepareSamplePlugin() {
  PrepareCatalogs();
  if (dlopen(VEK_SAMPLE_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL) == nullptr) {
    std::fprintf(stderr, "cannot load %s: %s\n", VEK_SAMPLE_PLUGIN_PATH, dlerror());
    std::exit(1);
  }
}

std::string CheckRegistry(const std::vector<std::string>& iAnswers, const char* iRows) {
  std::string failure = AllEqual(iAnswers);
  if (failure.empty() && iAnswers.front().compare(0, std::strlen(iRows), iRows) != 0) {
    failure = "unexpected table " + iAnswers.front();
  }
  return failure;
}

std::string CheckBuiltinRegistry(const std::vector<std::string>& iAnswers) {
  return CheckRegistry(iAnswers, "5|");
}

std::string CheckSampleRegistry(const std::vector<std::string>& iAnswers) {
  return CheckRegistry(iAnswers, "6|");
}

// --- the environment manager's lists ---------------------------------------------

std::string OwnName(int iThread) { return "VEK_STRESS_OWN_" + std::to_string(iThread); }

// Everyone registers the shared names and the 28 known ones at once, and a
// name of its own with a value of its own.
std::string EnvWork(int iThread) {
  using Mgr = VEKMatEnvVariableMgr;
  const std::string shared = Mgr::Get("VEK_STRESS_SHARED").Text();
  Mgr::Initialize();
  const VEKUnicodeString own(OwnName(iThread));
  Mgr::Set(own, VEKUnicodeString("value of " + own.Text()));
  const bool defined = Mgr::IsDefined("VEK_STRESS_UNSET");
  return shared + (defined ? ",defined" : ",undefined") + ',' + Mgr::Get(own).Text();
}

void PrepareEnv() {
  setenv("VEK_STRESS_SHARED", "shared", 1);
  unsetenv("VEK_STRESS_UNSET");
}

std::string CheckEnv(const std::vector<std::string>& iAnswers) {
  for (int t = 0; t < kThreads; ++t) {
    const std::string want = "shared,undefined,value of " + OwnName(t);
    if (iAnswers[static_cast<std::size_t>(t)] != want) {
      return "thread " + std::to_string(t) + " saw '" + iAnswers[static_cast<std::size_t>(t)] + "'";
    }
  }
  const VEKListValVEKUnicodeString names = VEKMatEnvVariableMgr::GetListOfEnvVar();
  std::set<std::string> seen;
  for (int i = 1; i <= names.Size(); ++i) {
    if (!seen.insert(names[i].Text()).second) return "registered twice: " + names[i].Text();
  }
  // 28 known names, the two shared ones and one per thread.
  const int want = 28 + 2 + kThreads;
  if (names.Size() != want) {
    return "registered " + std::to_string(names.Size()) + " names, not " + std::to_string(want);
  }
  return std::string();
}

// --- the message-catalog cache -------------------------------------------------------

std::string gCatalogDir;

void PrepareCatalogFile() {
  char pattern[] = "/tmp/vek_stress_catalog_XXXXXX";
  if (mkdtemp(pattern) == nullptr) {
    std::perror("mkdtemp");
    std::exit(1);
  }
  gCatalogDir = pattern;
  std::ofstream(gCatalogDir + "/VEKStress.nls") << "Greeting = \"Hello /P1\";\n"
                                                << "Other = \"Second\";\n";
  setenv("VEK_MSGCATALOG_PATH", gCatalogDir.c_str(), 1);
}

std::string CatalogWork(int iThread) {
  const VEKUnicodeString param(std::to_string(iThread % 2));
  const std::string greeting =
      VEKMsgCatalog::BuildMessage("VEKStress", "Greeting", &param, 1, "", nullptr).Text();
  const std::string other =
      VEKMsgCatalog::BuildMessage("VEKStress", "Other", nullptr, 0, "", nullptr).Text();
  // Both parities give the same text once the parameter is taken out.
  return greeting.substr(0, greeting.size() - 1) + '+' + other;
}

std::string CheckCatalog(const std::vector<std::string>& iAnswers) {
  std::remove((gCatalogDir + "/VEKStress.nls").c_str());
  rmdir(gCatalogDir.c_str());
  std::string failure = AllEqual(iAnswers);
  if (failure.empty() && iAnswers.front() != "Hello +Second")
    failure = "read '" + iAnswers.front() + "'";
  return failure;
}

// --- the two held visualisation managers ---------------------------------------------

class StressVisuManager : public VEKIMatVisuManager {
 public:
  HRESULT RefreshMaterialDisplay(VEKBaseUnknown*) override { return S_OK; }
};

class StressVisuRefreshManager : public VEKIMatVisuRefreshManager {
 public:
  HRESULT OpenTransaction() override { return S_OK; }
  HRESULT CloseTransaction() override { return S_OK; }
  unsigned char IsSwitchEngineOn() override { return 0; }
  unsigned char IsTransactionOpen() override { return 1; }
};

// Registered for the rest of the process: the library holds the managers
// until it is unloaded.
void PrepareManagers() {
  VEKSystemRegistration::RegisterComponentFactory(
      kVEKMatVisuManager, [] { return static_cast<VEKBaseUnknown*>(new StressVisuManager); });
  VEKSystemRegistration::RegisterComponentFactory(kVEKMatVisuRefreshManager, [] {
    return static_cast<VEKBaseUnknown*>(new StressVisuRefreshManager);
  });
}

std::string Address(const void* iObject) {
  char text[32];
  std::snprintf(text, sizeof text, "%p", iObject);
  return iObject != nullptr ? text : std::string();
}

std::string ManagersWork(int) {
  using PT = VEKMaterialProtectedTools;
  const std::string visu = Address(PT::GetVisuManager().Get());
  const std::string refresh = Address(PT::GetVisuRefreshManager().Get());
  if (visu.empty() || refresh.empty()) return std::string();
  return visu + ',' + refresh + ',' + std::to_string(PT::IsInMatTransaction());
}

// --- the bag NLS info instance and the library's meta-class caches -----------------

std::string BagNlsInfoWork(int) { return Address(&VEKMatBagNLSInfo::GetInfo()); }

std::string MetaClassesWork(int) {
  VEKMetaClass* const metas[] = {
      VEKAppliedMatNotif::MetaObject(),   VEKAppMatAddNotif::MetaObject(),
      VEKAppMatChangeNotif::MetaObject(), VEKAppMatRemoveNotif::MetaObject(),
      VEKMatBagNLSInfo::MetaObject(),     VEKMaterialProtectedTools::MetaObject(),
  };
  std::string text;
  for (VEKMetaClass* meta : metas) {
    if (meta == nullptr) return std::string();
    text += Address(meta) + '=' + meta->ClassName() + ';';
  }
  return text;
}

std::string CheckMetaClasses(const std::vector<std::string>& iAnswers) {
  std::string failure = AllEqual(iAnswers);
  const char* const names[] = {"=VEKAppliedMatNotif;",   "=VEKAppMatAddNotif;",
                               "=VEKAppMatChangeNotif;", "=VEKAppMatRemoveNotif;",
                               "=VEKMatBagNLSInfo;",     "=VEKMaterialProtectedTools;"};
  for (const char* name : names) {
    if (failure.empty() && iAnswers.front().find(name) == std::string::npos) {
      failure = std::string("no meta-class named ") + (name + 1);
    }
  }
  return failure;
}

// ---------------------------------------------------------------------------------

const Case kCases[] = {
    {"registry", PrepareCatalogs, RegistryWork, CheckBuiltinRegistry, true},
    {"registry-sample", PrepareSamplePlugin, RegistryWork, CheckSampleRegistry, true},
    {"env-lists", PrepareEnv, EnvWork, CheckEnv, false},
    {"catalog", PrepareCatalogFile, CatalogWork, CheckCatalog, false},
    {"held-managers", PrepareManagers, ManagersWork, AllEqual, true},
    {"bag-nls-info", nullptr, BagNlsInfoWork, AllEqual, true},
    {"meta-classes", nullptr, MetaClassesWork, CheckMetaClasses, true},
};

int Run(const Case& iCase) {
  if (iCase.prepare != nullptr) iCase.prepare();
  const std::size_t liveBefore = VEKSystemTestKit::LiveObjectCount();
  std::atomic<int> waiting{kThreads};
  std::vector<std::string> answers(kThreads);
  std::vector<std::string> errors(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      // The barrier: nobody starts before everyone is ready.
      waiting.fetch_sub(1, std::memory_order_acq_rel);
      while (waiting.load(std::memory_order_acquire) > 0) std::this_thread::yield();
      try {
        answers[static_cast<std::size_t>(t)] = iCase.work(t);
      } catch (const std::exception& e) {
        errors[static_cast<std::size_t>(t)] = e.what();
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) {
    if (!errors[static_cast<std::size_t>(t)].empty()) {
      std::fprintf(stderr, "%s: thread %d threw: %s\n", iCase.name, t,
                   errors[static_cast<std::size_t>(t)].c_str());
      return 1;
    }
  }
  const std::string failure = iCase.check(answers);
  if (!failure.empty()) {
    std::fprintf(stderr, "%s: %s\n", iCase.name, failure.c_str());
    return 1;
  }
  const std::size_t liveAfter = VEKSystemTestKit::LiveObjectCount();
  if (!iCase.keepsObjects && liveAfter != liveBefore) {
    std::fprintf(stderr, "%s: %zu live objects before, %zu after\n", iCase.name, liveBefore,
                 liveAfter);
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--list") == 0) {
    for (const Case& c : kCases) std::printf("%s\n", c.name);
    return 0;
  }
  if (argc == 2) {
    for (const Case& c : kCases) {
      if (std::strcmp(argv[1], c.name) == 0) return Run(c);
    }
  }
  std::fprintf(stderr, "usage: %s --list | CASE\n", argv[0]);
  return 2;
}
