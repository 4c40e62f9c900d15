// The object core's rows in one table: each operation of the project beside
// the raw C++ (or peer) doing the same work, both interleaved in one process
// that has started a thread, with instructions and atomic read-modify-writes
// per operation from callgrind beside the time (support/VEKInterleavedRows).
// The goals are the ratios the core is held to.
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#ifdef VEK_CORE_ROWS_GOBJECT
#include <glib-object.h>
#endif

#include <benchmark/benchmark.h>

#include <VEKMatFramework/VEKIMaterialDomainInfo.h>
#include <VEKMatInterfaces/VEKMDI.h>
#include <VEKMatInterfaces/VEKMatDomainInfoAdapter.h>
#include <VEKSystem/VEKBaseUnknown.h>
#include <VEKSystem/VEKFillDictionary.h>
#include <VEKSystem/VEKIAlias.h>
#include <VEKSystem/VEKInstantiateComponent.h>
#include <VEKSystem/VEKMetaClass.h>
#include <VEKSystem/VEKMsgCatalog.h>
#include <VEKSystem/VEKObject.h>
#include <VEKSystem/VEKPlugin.h>
#include <VEKSystem/VEKSysWeakRef.h>
#include <VEKSystem/VEKSystemRegistration.h>

#include "support/VEKInterleavedRows.h"
#include "support/VEKPeerBaselines.h"
#include "support/VEKRawBaselines.h"

// The extension below is declared for this late type, and LateTypeQuery gives the same name to its
// VEKObject. The two uses have to agree, because the query for VEKIAlias finds its creator by the
// object's late type.
constexpr const char* kRowsLateType = "VEKCoreRowsBench_LateType";

// The implementation of VEKIAlias that components and the late type give.
class VEKCoreRowsAlias : public VEKIAlias {
  VEK_DECLARE_CLASS_OPERATIONS(VEKCoreRowsAlias)
 public:
  // No row asks for the text, so an empty string is enough here.
  VEKUnicodeString GetAliasText() const override { return VEKUnicodeString(); }
};

VEK_IMPLEMENT_CLASS(VEKCoreRowsAlias, VEKIAlias, VEKClassKindImplementation, VEK_NULL_LATE_TYPE,
                    "VEKCoreRowsBench")

class VEKCoreRowsAliasExtension : public VEKIAlias {
  VEK_DECLARE_CLASS_OPERATIONS(VEKCoreRowsAliasExtension)
 public:
  VEKUnicodeString GetAliasText() const override { return VEKUnicodeString(); }
};

// Unlike VEKCoreRowsAlias, this class is a data extension bound to kRowsLateType, so it serves
// objects of that late type instead of being instantiated as a component.
VEK_IMPLEMENT_CLASS(VEKCoreRowsAliasExtension, VEKIAlias, VEKClassKindDataExtension, kRowsLateType,
                    "VEKCoreRowsBench")

namespace {

// No class or dictionary entry of this program's own uses this identifier, which is what makes the
// "entered nowhere" row a miss. Entering it anywhere would turn that row into a different
// measurement.
const IID IID_VEKCoreRowsMissing = {0x56454BAA, 0x01FF, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 0xFF}};

VEKBaseUnknown* CreateAliasExtension() { return new VEKCoreRowsAliasExtension; }

// The creation function that the dictionary entry below holds. It leaves the binding of the
// extension to its owner to ToCreateBOA, which gets the class, the interface and the function that
// makes the bare object.
IUnknown* CreateAliasForLateType(VEKBaseUnknown* iOwner, VEKBaseUnknown* iOuter) {
  return ToCreateBOA(iOwner, iOuter, VEKCoreRowsAliasExtension::MetaObject(), IID_VEKIAlias,
                     &CreateAliasExtension);
}

// Being at namespace scope, the entry is made before main starts. Two rows depend on it:
// LateTypeQuery finds its extension through it, and QueryMissElsewhere needs VEKIAlias to be
// present in the dictionary for a late type that is not its object's.
const VEKFillDictionary gAliasForLateType(VEKCoreRowsAliasExtension::MetaObject(),
                                          VEKIAlias::MetaObject(), &CreateAliasForLateType, nullptr,
                                          1);

// Hides from the optimizer where a pointer came from. Without it a new followed directly by its
// delete could be dropped as a pair, or a virtual call bound at compile time, and the loop would
// no longer measure the operation.
template <class T>
T* Opaque(T* iObject) {
  benchmark::DoNotOptimize(iObject);
  return iObject;
}

// What the rows work on, made before the run.
struct Setting {
  // The setting keeps one reference to each of these objects for the whole run, and main releases
  // it at the end. Each side must therefore give back exactly what it takes.
  VEKBaseUnknown* alias = nullptr;  // a VEKCoreRowsAlias
  VEKBaseUnknown* plain = nullptr;  // a plain base object
  VEKRawObject* raw = nullptr;
  // Kept apart from alias and plain, so that the objects of the query rows never have a weak
  // reference made of them.
  VEKBaseUnknown* weakTarget = nullptr;  // shared by the weak rows
  VEKSysWeakRef* weak = nullptr;
  std::shared_ptr<VEKPeerSharedObject> shared;
  std::weak_ptr<VEKPeerSharedObject> sharedWeak;
#ifdef VEK_CORE_ROWS_GOBJECT
  GObject* gobject = nullptr;
  GType missingInterface = 0;
#endif
  // Borrowed from VEKMDI::GetSingle(), so nothing is released for it.
  const VEKMDI* registry = nullptr;
  // Has to match the stem of the file main writes: "VEKCoreRowsCatalog" is read from
  // VEKCoreRowsCatalog.nls.
  VEKString catalog{"VEKCoreRowsCatalog"};
  VEKString longKey{kVEKRawMessageKey};
  VEKString shortKey{kVEKRawShortMessageKey};
  std::string rawLongKey{kVEKRawMessageKey};
  std::string rawShortKey{kVEKRawShortMessageKey};
};
// Points at a local of main, set before the rows run and not changed afterwards, so the sides read
// it without a lock or a null check. It must not be used once main has returned.
Setting* gSetting = nullptr;

// --- The sides -------------------------------------------------------------------

void NewRelease(long n) {
  for (long i = 0; i < n; ++i) Opaque(new VEKBaseUnknown)->Release();
}
void RawNewDelete(long n) {
  for (long i = 0; i < n; ++i) delete Opaque(VEKRawNewObject());
}

void InstantiateRelease(long n) {
  for (long i = 0; i < n; ++i) {
    void* made = nullptr;
    // The result is used unchecked, so main has to register kVEKRawComponentName before the rows
    // run.
    VEKInstantiateComponent(kVEKRawComponentName, IID_VEKIAlias, &made);
    static_cast<VEKBaseUnknown*>(Opaque(made))->Release();
  }
}
void RawInstantiateByView(long n) {
  for (long i = 0; i < n; ++i) delete Opaque(VEKRawInstantiateByView(kVEKRawComponentName));
}

void QueryMissNowhere(long n) {
  VEKBaseUnknown* object = gSetting->alias;
  for (long i = 0; i < n; ++i) {
    void* found = nullptr;
    // A miss hands out no reference, so there is nothing to release in this loop.
    benchmark::DoNotOptimize(Opaque(object)->QueryInterface(IID_VEKCoreRowsMissing, &found));
    benchmark::DoNotOptimize(found);
  }
}
void RawQueryMiss(long n) {
  VEKRawObject* object = gSetting->raw;
  for (long i = 0; i < n; ++i) {
    void* found = nullptr;
    benchmark::DoNotOptimize(Opaque(object)->QueryInterface(IID_VEKCoreRowsMissing, &found));
    benchmark::DoNotOptimize(found);
  }
}

// A plain base object asked for VEKIAlias, which the dictionary holds for
// late types other than the object's own.
void QueryMissElsewhere(long n) {
  VEKBaseUnknown* object = gSetting->plain;
  for (long i = 0; i < n; ++i) {
    void* found = nullptr;
    benchmark::DoNotOptimize(Opaque(object)->QueryInterface(IID_VEKIAlias, &found));
    benchmark::DoNotOptimize(found);
  }
}

void QueryHitRelease(long n) {
  VEKBaseUnknown* object = gSetting->alias;
  for (long i = 0; i < n; ++i) {
    void* found = nullptr;
    // The hit adds a reference and the Release below takes it back, so the shared object's count
    // is the same after each iteration.
    Opaque(object)->QueryInterface(IID_VEKIAlias, &found);
    static_cast<VEKBaseUnknown*>(Opaque(found))->Release();
  }
}
void RawQueryHitRelease(long n) {
  VEKRawObject* object = gSetting->raw;
  for (long i = 0; i < n; ++i) {
    void* found = nullptr;
    Opaque(object)->QueryInterface(IID_VEKRawAlias, &found);
    static_cast<VEKRawObject*>(Opaque(found))->Release();
  }
}

void LateTypeQuery(long n) {
  for (long i = 0; i < n; ++i) {
    // Each iteration needs a fresh object, so that the query has to make the extension anew. The
    // cost is two objects made and two released, which is why the baseline makes two objects as
    // well.
    VEKBaseUnknown* object = Opaque(new VEKObject(kRowsLateType, nullptr));
    void* found = nullptr;
    object->QueryInterface(IID_VEKIAlias, &found);
    static_cast<VEKBaseUnknown*>(Opaque(found))->Release();
    object->Release();
  }
}
// Also the baseline of the DomainInfo row, so a change here moves both ratios.
void RawLateTypeQuery(long n) {
  for (long i = 0; i < n; ++i) {
    VEKRawObject* object = Opaque(VEKRawNewObject());
    VEKRawObject* made = Opaque(VEKRawNewImplementation());
    benchmark::DoNotOptimize(dynamic_cast<VEKRawImplementation*>(made));
    made->Release();
    object->Release();
  }
}

void DomainInfo(long n) {
  const VEKMDI& registry = *gSetting->registry;
  // Row 1 is the one main checks for a domain manager before the run; the result is released here
  // without a test.
  for (long i = 0; i < n; ++i) Opaque(registry.DomainInfo(1))->Release();
}

void BuildLong(long n) {
  for (long i = 0; i < n; ++i)
    benchmark::DoNotOptimize(VEKMsgCatalog::BuildMessage(gSetting->catalog, gSetting->longKey,
                                                         nullptr, 0, VEKUnicodeString(), nullptr));
}
void RawMessageLong(long n) {
  for (long i = 0; i < n; ++i) benchmark::DoNotOptimize(VEKRawMessage(gSetting->rawLongKey));
}
void BuildShort(long n) {
  for (long i = 0; i < n; ++i)
    benchmark::DoNotOptimize(VEKMsgCatalog::BuildMessage(gSetting->catalog, gSetting->shortKey,
                                                         nullptr, 0, VEKUnicodeString(), nullptr));
}
void RawMessageShort(long n) {
  for (long i = 0; i < n; ++i) benchmark::DoNotOptimize(VEKRawMessage(gSetting->rawShortKey));
}

// The plugin row and its baseline share this loop, so the component's name is all that differs
// between them.
void Component(const char* iName, long n) {
  for (long i = 0; i < n; ++i) {
    void* made = nullptr;
    VEKInstantiateComponent(iName, IID_VEKIAlias, &made);
    static_cast<IUnknown*>(Opaque(made))->Release();
  }
}
void PluginComponent(long n) { Component("VEKBenchLoaded_Component", n); }
void MainComponent(long n) { Component("VEKBenchMain_Component", n); }

void MakeSharedDrop(long n) {
  for (long i = 0; i < n; ++i) {
    std::shared_ptr<VEKPeerSharedObject> made = VEKPeerMakeShared();
    VEKPeerDropShared(made);
  }
}

// The setting holds the target throughout, so GetComponent finds a living object each time. The
// strong reference it gives is released before the weak one.
void WeakMakeGetDrop(long n) {
  const VEKBaseUnknown* object = gSetting->weakTarget;
  for (long i = 0; i < n; ++i) {
    VEKSysWeakRef* weak = Opaque(object)->GetComponentWeakRef();
    Opaque(weak->GetComponent())->Release();
    weak->Release();
  }
}
void StdWeakMakeLockDrop(long n) {
  const std::shared_ptr<VEKPeerSharedObject>& object = gSetting->shared;
  for (long i = 0; i < n; ++i) {
    std::weak_ptr<VEKPeerSharedObject> weak = VEKPeerMakeWeak(object);
    std::shared_ptr<VEKPeerSharedObject> got = VEKPeerLock(weak);
    benchmark::DoNotOptimize(got.get());
    VEKPeerDropShared(got);
    VEKPeerDropWeak(weak);
  }
}
void WeakGet(long n) {
  const VEKSysWeakRef* weak = gSetting->weak;
  for (long i = 0; i < n; ++i) Opaque(Opaque(weak)->GetComponent())->Release();
}
void StdWeakLock(long n) {
  for (long i = 0; i < n; ++i) {
    // The lock succeeds because setting.shared keeps the object alive.
    std::shared_ptr<VEKPeerSharedObject> got = VEKPeerLock(gSetting->sharedWeak);
    benchmark::DoNotOptimize(got.get());
    VEKPeerDropShared(got);
  }
}

#ifdef VEK_CORE_ROWS_GOBJECT
// A peek takes no reference and gives null for an interface the class does not implement, so
// nothing is released.
void GInterfacePeekMiss(long n) {
  GObject* object = gSetting->gobject;
  for (long i = 0; i < n; ++i)
    benchmark::DoNotOptimize(
        g_type_interface_peek(G_OBJECT_GET_CLASS(Opaque(object)), gSetting->missingInterface));
}
#endif

// --- The setting -----------------------------------------------------------------

class RowsDomainManager : public VEKMatDomainInfoAdapter {
 public:
  using VEKMatDomainInfoAdapter::GetIntegrationInformation;
  // The using declaration above keeps the base's other overloads visible, which this override
  // would otherwise hide. Each output is optional: a null pointer is skipped, and the outputs
  // without a parameter name are left as they were.
  HRESULT GetIntegrationInformation(VEKUnicodeString* oType, VEKUnicodeString*, VEKUnicodeString*,
                                    VEKUnicodeString* oNlsKey, VEKUnicodeString*,
                                    VEKUnicodeString*) override {
    if (oType != nullptr) *oType = "Rendering";
    if (oNlsKey != nullptr) *oNlsKey = "Rendering";
    return S_OK;
  }
};

#ifdef VEK_CORE_ROWS_GOBJECT
// GObject requires an interface structure to begin with GTypeInterface.
struct MissingInterface {
  GTypeInterface parent;
};

// Registers an interface that no class here implements, so that peeking for it misses. A static
// type name can be registered only once in a process, so this is called once.
GType RegisterMissingInterface() {
  const GType type = g_type_register_static_simple(
      G_TYPE_INTERFACE, g_intern_static_string("VEKCoreRowsGIMissing"), sizeof(MissingInterface),
      nullptr, 0, nullptr, GTypeFlags{});
  g_type_interface_add_prerequisite(type, G_TYPE_OBJECT);
  return type;
}
#endif

}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  // Child processes of the instruction count run the same setting.
  const VEKSystemRegistration::ScopedComponentFactory other(
      "VEKBenchOther", []() -> VEKBaseUnknown* { return new VEKCoreRowsAlias; });
  // The component the InstantiateComponent row asks for. The registrations on either side of it
  // are never instantiated by a row; they make the lookup choose among several names.
  const VEKSystemRegistration::ScopedComponentFactory component(
      kVEKRawComponentName, []() -> VEKBaseUnknown* { return new VEKCoreRowsAlias; });
  const VEKSystemRegistration::ScopedComponentFactory third(
      "VEKBenchThird", []() -> VEKBaseUnknown* { return new VEKCoreRowsAlias; });
  // The name is a discipline followed by the registry's manager suffix: "dsc_matref_rep_Rendering"
  // and "_MaterialDomainManager". It is registered before the registry is asked for row 1.
  const VEKSystemRegistration::ScopedImplementation manager(
      "dsc_matref_rep_Rendering_MaterialDomainManager", IID_VEKIMaterialDomainInfo,
      []() -> VEKBaseUnknown* { return new RowsDomainManager; });

  // mkdtemp writes the chosen name over the X's, so this has to be a writable array. Each process
  // gets a directory of its own, child processes included.
  char pattern[] = "/tmp/VEKCoreRowsBench.XXXXXX";
  if (mkdtemp(pattern) == nullptr) {
    std::fprintf(stderr, "VEKCoreRowsBench: no temporary directory\n");
    return 1;
  }
  const fs::path directory(pattern);
  {
    // The enclosing block closes the stream, so the text is on disk before the first message is
    // built.
    std::ofstream file(directory / "VEKCoreRowsCatalog.nls");
    file << "BenchKey.Other = \"Another text of the benchmark catalog.\";\n"
         << kVEKRawMessageKey << " = \"" << kVEKRawMessageText << "\";\n"
         << kVEKRawShortMessageKey << " = \"" << kVEKRawShortMessageText << "\";\n";
  }
  // Must come before the first BuildMessage, which looks for the catalog; an existing value is
  // replaced.
  setenv("VEK_MSGCATALOG_PATH", directory.c_str(), 1);

  VEKPlugin* plugin = VEKLoadPlugin(VEK_BENCH_LOADED_PLUGIN_PATH);
  if (plugin == nullptr) {
    std::fprintf(stderr, "VEKCoreRowsBench: cannot load %s\n", VEK_BENCH_LOADED_PLUGIN_PATH);
    return 1;
  }

  Setting setting;
  setting.alias = new VEKCoreRowsAlias;
  setting.plain = new VEKBaseUnknown;
  setting.raw = VEKRawNewObject();
  setting.weakTarget = new VEKBaseUnknown;
  setting.weak = setting.weakTarget->GetComponentWeakRef();
  setting.shared = VEKPeerMakeShared();
  setting.sharedWeak = setting.shared;
#ifdef VEK_CORE_ROWS_GOBJECT
  setting.gobject = static_cast<GObject*>(g_object_new(G_TYPE_OBJECT, nullptr));
  setting.missingInterface = RegisterMissingInterface();
#endif
  setting.registry = &VEKMDI::GetSingle();
  gSetting = &setting;
  // Proves that the catalog is in use. Otherwise the "present" rows would time the answer for a
  // missing message and still print a plausible ratio.
  if (VEKMsgCatalog::BuildMessage(setting.catalog, setting.longKey, nullptr, 0, VEKUnicodeString(),
                                  nullptr)
          .Text() != kVEKRawMessageText) {
    std::fprintf(stderr, "VEKCoreRowsBench: the catalog in %s was not read\n", pattern);
    return 1;
  }
  VEKIMaterialDomainInfo* found = setting.registry->DomainInfo(1);
  if (found == nullptr) {
    std::fprintf(stderr, "VEKCoreRowsBench: no domain manager for row 1\n");
    return 1;
  }
  found->Release();

  // The project's side stands before the baseline's, and the ratio is project over baseline: 2
  // means that InstantiateRelease costs twice RawInstantiateByView. Swapping the two inverts the
  // ratio. Several sides serve more than one row, NewRelease and RawQueryMiss among them, so
  // changing one shifts each ratio it enters.
  std::vector<VEKInterleavedRow> rows = {
      {"base object new+Release / plain new+delete, same size", NewRelease, RawNewDelete, 1, 1.3,
       1.3},
      {"base object new+Release / plain new+delete, same size", NewRelease, RawNewDelete, 8},
      {"InstantiateComponent+Release / map find by view+new+delete", InstantiateRelease,
       RawInstantiateByView, 1, 2, 2},
      {"InstantiateComponent+Release / map find by view+new+delete", InstantiateRelease,
       RawInstantiateByView, 8},
      {"QueryInterface miss, entered nowhere / hand-written", QueryMissNowhere, RawQueryMiss, 1, 2,
       2},
      {"QueryInterface miss, held for other late types / hand-w.", QueryMissElsewhere, RawQueryMiss,
       1, 3, 3},
      {"QueryInterface hit+Release / hand-written", QueryHitRelease, RawQueryHitRelease, 1, 1.2,
       1.5},
      {"late type: VEKObject+query+2 releases / 2 news+dyn_cast", LateTypeQuery, RawLateTypeQuery,
       1, 2, 2},
      {"VEKMDI::DomainInfo(1)+Release / 2 news+dynamic_cast", DomainInfo, RawLateTypeQuery, 1, 2,
       2},
      {"BuildMessage present, 40-char / unordered_map find+copy", BuildLong, RawMessageLong, 1, 1.5,
       0},
      {"BuildMessage present, 40-char / unordered_map find+copy", BuildLong, RawMessageLong, 8},
      {"BuildMessage present, 11-char / short-text baseline", BuildShort, RawMessageShort, 1, 2, 0},
      {"plugin (VEKLoadPlugin) component / main-program copy", PluginComponent, MainComponent, 1,
       1.1, 1.1},
      {"plugin (VEKLoadPlugin) component / main-program copy", PluginComponent, MainComponent, 8},
      {"peers: new+Release / std::make_shared+drop", NewRelease, MakeSharedDrop, 1, 1.0, 1.0},
      {"peers: weak make+get+drop / std::weak_ptr make+lock+drop", WeakMakeGetDrop,
       StdWeakMakeLockDrop, 1, 1.0, 1.0},
      {"peers: weak get / weak_ptr::lock", WeakGet, StdWeakLock, 1, 1.0, 1.0},
  };
#ifdef VEK_CORE_ROWS_GOBJECT
  rows.push_back({"peers: QueryInterface miss / g_type_interface_peek miss", QueryMissNowhere,
                  GInterfacePeekMiss, 1, 1.0, 1.0});
#endif
  // The result is kept rather than returned at once, so that the cleanup below still runs and the
  // exit status is that of the run.
  const int result = VEKRunInterleavedRows(
      argc, argv, "The object core's rows (project / baseline), ratios of medians:", rows);

#ifdef VEK_CORE_ROWS_GOBJECT
  g_object_unref(setting.gobject);
#endif
  setting.weak->Release();
  setting.weakTarget->Release();
  setting.raw->Release();
  setting.plain->Release();
  setting.alias->Release();
  // Only after the rows, since PluginComponent runs code of the plugin; each object it made was
  // released within its iteration.
  VEKUnloadPlugin(plugin);
  fs::remove_all(directory);
  return result;
}
