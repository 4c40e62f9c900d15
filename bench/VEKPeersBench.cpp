// The object model beside its peers in one run: GLib's GObject and the
// standard library's shared and weak pointers, each doing the work the
// platform's operation does: making and releasing an object (on one thread
// and on eight), taking and dropping a reference, asking an object for an
// interface it has and for one it lacks (one that nothing implements, and
// one that the dictionary holds for another type), and making and resolving
// a weak reference (on one thread and on eight at once on one object), and
// sending a notification to 1, 10 and 1,000 subscribers (GObject's
// g_signal_emit to handlers connected with g_signal_connect_object, and a
// hand-written loop over a std::vector of std::function), on one thread and
// on eight sending on the same publisher at once.
// Types, identifiers and the shared objects are prepared before the timed
// loops, on both sides alike. The table after the run gives the project's
// median over its peer's (project / peer) for each row.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <iostream>
#include <memory>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>
#include <glib-object.h>

#include <VEKSystem/VEKBaseUnknown.h>
#include <VEKSystem/VEKFillDictionary.h>
#include <VEKSystem/VEKIAlias.h>
#include <VEKSystem/VEKMetaClass.h>
#include <VEKSystem/VEKNotification.h>
#include <VEKSystem/VEKObject.h>
#include <VEKSystem/VEKSubscription.h>
#include <VEKSystem/VEKSysWeakRef.h>

#include "support/VEKPeerBaselines.h"
#include "support/VEKRatioReporter.h"

// The project's object that is asked for an interface: it implements
// VEKIAlias. Outside the anonymous namespace: its class operations are not
// all used.
class VEKPeersBenchAlias : public VEKIAlias {
  VEK_DECLARE_CLASS_OPERATIONS(VEKPeersBenchAlias)
 public:
  VEKUnicodeString GetAliasText() const override { return VEKUnicodeString(); }
};

VEK_IMPLEMENT_CLASS(VEKPeersBenchAlias, VEKIAlias, VEKClassKindImplementation, VEK_NULL_LATE_TYPE,
                    "VEKPeersBench")

constexpr const char* kPeersLateType = "VEKPeersBench_LateType";

// The implementation of VEKIAlias that the dictionary holds for objects of
// kPeersLateType, so that VEKIAlias is an identifier the dictionary knows.
class VEKPeersBenchAliasExtension : public VEKIAlias {
  VEK_DECLARE_CLASS_OPERATIONS(VEKPeersBenchAliasExtension)
 public:
  VEKUnicodeString GetAliasText() const override { return VEKUnicodeString(); }
};

VEK_IMPLEMENT_CLASS(VEKPeersBenchAliasExtension, VEKIAlias, VEKClassKindDataExtension,
                    kPeersLateType, "VEKPeersBench")

namespace {

VEKBaseUnknown* CreateAliasExtension() { return new VEKPeersBenchAliasExtension; }

IUnknown* CreateAliasForLateType(VEKBaseUnknown* iOwner, VEKBaseUnknown* iOuter) {
  return ToCreateBOA(iOwner, iOuter, VEKPeersBenchAliasExtension::MetaObject(), IID_VEKIAlias,
                     &CreateAliasExtension);
}

// Entered at load, as a plugin's implementations are.
const VEKFillDictionary gAliasForLateType(VEKPeersBenchAliasExtension::MetaObject(),
                                          VEKIAlias::MetaObject(), &CreateAliasForLateType, nullptr,
                                          1);

// An identifier no object implements.
const IID IID_VEKPeersBenchMissing = {0x56454BAA, 0x00FE, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 0xFE}};

// --- GObject's side: an interface, one the object lacks, and the object --------

// GObject's counterpart of VEKIAlias: an interface with one operation.
struct VEKPeersGAliasInterface {
  GTypeInterface parent;
  const char* (*get_alias_text)(GObject* iObject);
};

// An interface no GObject of the benchmark implements, for the misses.
struct VEKPeersGMissingInterface {
  GTypeInterface parent;
};

// A GObject that implements the alias interface, as VEKPeersBenchAlias
// implements VEKIAlias.
struct VEKPeersGAlias {
  GObject parent;
};
struct VEKPeersGAliasClass {
  GObjectClass parent;
};

const char* PeerAliasText(GObject*) { return ""; }

void InitAliasInterface(gpointer iInterface, gpointer) {
  static_cast<VEKPeersGAliasInterface*>(iInterface)->get_alias_text = &PeerAliasText;
}

GType RegisterInterface(const char* iName, guint iClassSize) {
  const GType type = g_type_register_static_simple(G_TYPE_INTERFACE, g_intern_static_string(iName),
                                                   iClassSize, nullptr, 0, nullptr, GTypeFlags{});
  g_type_interface_add_prerequisite(type, G_TYPE_OBJECT);
  return type;
}

// The three types, registered once before any benchmark runs; the loops use
// the GType values, as the project's loops use prepared identifiers.
struct PeerTypes {
  GType aliasInterface;
  GType missingInterface;
  GType aliasObject;
};

const PeerTypes& Types() {
  static const PeerTypes types = [] {
    PeerTypes made{};
    made.aliasInterface = RegisterInterface("VEKPeersGIAlias", sizeof(VEKPeersGAliasInterface));
    made.missingInterface =
        RegisterInterface("VEKPeersGIMissing", sizeof(VEKPeersGMissingInterface));
    made.aliasObject = g_type_register_static_simple(
        G_TYPE_OBJECT, g_intern_static_string("VEKPeersGAlias"), sizeof(VEKPeersGAliasClass),
        nullptr, sizeof(VEKPeersGAlias), nullptr, GTypeFlags{});
    const GInterfaceInfo alias = {&InitAliasInterface, nullptr, nullptr};
    g_type_add_interface_static(made.aliasObject, made.aliasInterface, &alias);
    return made;
  }();
  return types;
}

// Hides a pointer from the optimiser, so that every call through it stays
// a real call and no check on it can be hoisted out of the loop.
template <class T>
T* Opaque(T* iObject) {
  benchmark::DoNotOptimize(iObject);
  return iObject;
}

// The objects the eight-thread weak-reference rows share: one per side,
// made before the run and ended after it, each with a weak reference that
// the "get alone" rows resolve.
struct SharedObjects {
  VEKBaseUnknown* project = nullptr;
  VEKSysWeakRef* projectWeak = nullptr;
  GObject* gobject = nullptr;
  GWeakRef gobjectWeak;
  std::shared_ptr<VEKPeerSharedObject> shared;
  std::weak_ptr<VEKPeerSharedObject> sharedWeak;
};
SharedObjects* gShared = nullptr;

// --- Notifications: one publisher with N subscribers per side -----------------------

// The subscriber counts of the notification rows.
constexpr int kSubscriberCounts[] = {1, 10, 1000};

// Each side's callback does the same nothing with what it is given, out of
// line and through a pointer, as a subscriber's code is.
__attribute__((noinline)) void OnProjectNotification(VEKEventSubscriber* iSubscriber,
                                                     VEKBaseUnknown*,
                                                     VEKNotification* iNotification, void*) {
  benchmark::DoNotOptimize(iSubscriber);
  benchmark::DoNotOptimize(iNotification);
}

__attribute__((noinline)) void OnGObjectSignal(GObject*, gpointer iNotification,
                                               gpointer iSubscriber) {
  benchmark::DoNotOptimize(iSubscriber);
  benchmark::DoNotOptimize(iNotification);
}

__attribute__((noinline)) void OnStdNotification(void* iSubscriber, void* iNotification) {
  benchmark::DoNotOptimize(iSubscriber);
  benchmark::DoNotOptimize(iNotification);
}

// GObject's publisher: a type with one signal carrying a pointer, as a
// notification is.
struct VEKPeersGPublisher {
  GObject parent;
};
struct VEKPeersGPublisherClass {
  GObjectClass parent;
};
guint gAppliedSignal = 0;

void InitPublisherClass(gpointer iClass, gpointer) {
  gAppliedSignal =
      g_signal_new("applied", G_TYPE_FROM_CLASS(iClass), G_SIGNAL_RUN_LAST, 0, nullptr, nullptr,
                   g_cclosure_marshal_VOID__POINTER, G_TYPE_NONE, 1, G_TYPE_POINTER);
}

GType PublisherType() {
  static const GType type = g_type_register_static_simple(
      G_TYPE_OBJECT, g_intern_static_string("VEKPeersGPublisher"), sizeof(VEKPeersGPublisherClass),
      &InitPublisherClass, sizeof(VEKPeersGPublisher), nullptr, GTypeFlags{});
  return type;
}

// One publisher and its subscribers on each side, made before the run.
struct Subscribers {
  explicit Subscribers(int iCount) {
    project = new VEKBaseUnknown;
    gobject = G_OBJECT(g_object_new(PublisherType(), nullptr));
    for (int i = 0; i < iCount; ++i) {
      VEKEventSubscriber* subscriber = new VEKEventSubscriber;
      VEKSubscriptionToken token = 0;
      VEKSubscribe(project, VEKNotification::MetaObject(), subscriber, &OnProjectNotification,
                   nullptr, &token);
      projectSubscribers.push_back(subscriber);
      tokens.push_back(token);
      // Held weakly too: the handler leaves with its object.
      GObject* handler = G_OBJECT(g_object_new(G_TYPE_OBJECT, nullptr));
      g_signal_connect_object(gobject, "applied", G_CALLBACK(&OnGObjectSignal), handler,
                              GConnectFlags{});
      gobjectSubscribers.push_back(handler);
      stdSubscribers.push_back(std::make_unique<int>(i));
      void* const stdSubscriber = stdSubscribers.back().get();
      callbacks.emplace_back([stdSubscriber](void* iNotification) {
        OnStdNotification(stdSubscriber, iNotification);
      });
    }
  }
  ~Subscribers() {
    for (VEKSubscriptionToken token : tokens) VEKEndSubscription(token);
    for (VEKEventSubscriber* subscriber : projectSubscribers) subscriber->Release();
    project->Release();
    g_object_unref(gobject);
    for (GObject* handler : gobjectSubscribers) g_object_unref(handler);
  }
  Subscribers(const Subscribers&) = delete;
  Subscribers& operator=(const Subscribers&) = delete;

  VEKBaseUnknown* project = nullptr;
  std::vector<VEKEventSubscriber*> projectSubscribers;
  std::vector<VEKSubscriptionToken> tokens;
  GObject* gobject = nullptr;
  std::vector<GObject*> gobjectSubscribers;
  std::vector<std::unique_ptr<int>> stdSubscribers;
  std::vector<std::function<void(void*)>> callbacks;
};
std::vector<std::unique_ptr<Subscribers>>* gSubscribers = nullptr;

Subscribers& SubscribersFor(benchmark::State& iState) {
  for (const std::unique_ptr<Subscribers>& subscribers : *gSubscribers)
    if (static_cast<std::int64_t>(subscribers->callbacks.size()) == iState.range(0))
      return *subscribers;
  return *gSubscribers->front();
}

// --- Base object made and released ------------------------------------------------

void BM_NewRelease(benchmark::State& ioState) {
  for (auto _ : ioState) {
    VEKBaseUnknown* object = Opaque(new VEKBaseUnknown);
    object->Release();
  }
}
BENCHMARK(BM_NewRelease)->Threads(1)->Threads(8)->UseRealTime();

// GObject's base object, G_TYPE_OBJECT (a fundamental type, a constant).
void BM_GObject_NewUnref(benchmark::State& ioState) {
  for (auto _ : ioState) {
    gpointer object = Opaque(g_object_new(G_TYPE_OBJECT, nullptr));
    g_object_unref(object);
  }
}
BENCHMARK(BM_GObject_NewUnref)->Threads(1)->Threads(8)->UseRealTime();

void BM_Std_MakeSharedDrop(benchmark::State& ioState) {
  for (auto _ : ioState) {
    std::shared_ptr<VEKPeerSharedObject> object = VEKPeerMakeShared();
    benchmark::DoNotOptimize(object.get());
    VEKPeerDropShared(object);
  }
}
BENCHMARK(BM_Std_MakeSharedDrop)->Threads(1)->Threads(8)->UseRealTime();

// --- A reference taken and dropped ----------------------------------------------

void BM_AddRefRelease(benchmark::State& ioState) {
  VEKBaseUnknown* object = Opaque(new VEKBaseUnknown);
  for (auto _ : ioState) {
    Opaque(object)->AddRef();
    Opaque(object)->Release();
  }
  object->Release();
}
BENCHMARK(BM_AddRefRelease);

void BM_GObject_RefUnref(benchmark::State& ioState) {
  gpointer object = g_object_new(G_TYPE_OBJECT, nullptr);
  for (auto _ : ioState) {
    g_object_ref(Opaque(object));
    g_object_unref(Opaque(object));
  }
  g_object_unref(object);
}
BENCHMARK(BM_GObject_RefUnref);

// --- Interface query: hit (the project hands out a reference) and miss -------------

void BM_QueryHitRelease(benchmark::State& ioState) {
  VEKBaseUnknown* object = Opaque(new VEKPeersBenchAlias);
  for (auto _ : ioState) {
    void* found = nullptr;
    Opaque(object)->QueryInterface(IID_VEKIAlias, &found);
    static_cast<VEKBaseUnknown*>(Opaque(found))->Release();
  }
  object->Release();
}
BENCHMARK(BM_QueryHitRelease);

// Times a query of iObject for iIID that finds nothing, then releases it.
void TimeQueryMiss(benchmark::State& ioState, VEKBaseUnknown* iObject, const IID& iIID) {
  VEKBaseUnknown* object = Opaque(iObject);
  for (auto _ : ioState) {
    void* found = nullptr;
    benchmark::DoNotOptimize(Opaque(object)->QueryInterface(iIID, &found));
    benchmark::DoNotOptimize(found);
  }
  object->Release();
}

void BM_QueryMiss(benchmark::State& ioState) {
  TimeQueryMiss(ioState, new VEKPeersBenchAlias, IID_VEKPeersBenchMissing);
}
BENCHMARK(BM_QueryMiss);

// A miss the identifier filters cannot rule out: a base object asked for
// VEKIAlias, which the dictionary holds for another late type, so the query
// looks the object's class up in the dictionary.
void BM_QueryMissEntered(benchmark::State& ioState) {
  TimeQueryMiss(ioState, new VEKBaseUnknown, IID_VEKIAlias);
}
BENCHMARK(BM_QueryMissEntered);

// The three ways GObject answers "does this object have that interface":
// the instance check macro, the type relation of the object's type, and the
// interface's vtable looked up in the object's class. Each is timed bare
// (no reference taken, less work than a query hit) and, for a hit, followed
// by g_object_ref and g_object_unref of the object found, which is the work
// a query hit and its Release do.
enum class PeerCheck { kInstanceType, kTypeIsA, kInterfacePeek };

// Inlined where it is called, as a caller's check is.
template <PeerCheck iCheck>
inline bool Check(GObject* iObject, GType iInterface) {
  switch (iCheck) {
    case PeerCheck::kInstanceType:
      return G_TYPE_CHECK_INSTANCE_TYPE(iObject, iInterface);
    case PeerCheck::kTypeIsA:
      return g_type_is_a(G_OBJECT_TYPE(iObject), iInterface);
    case PeerCheck::kInterfacePeek:
      return g_type_interface_peek(G_OBJECT_GET_CLASS(iObject), iInterface) != nullptr;
  }
  return false;
}

// What a GObject check row asks: the alias interface of an object that has
// it, bare or followed by g_object_ref and g_object_unref; an interface no
// class implements; the alias interface of a plain GObject, which lacks it
// while another class implements it.
enum class PeerAsk { kHit, kHitRefUnref, kMiss, kMissImplementedElsewhere };

template <PeerCheck iCheck, PeerAsk iAsk>
void BM_GObject_Check(benchmark::State& ioState) {
  const GType interface =
      iAsk == PeerAsk::kMiss ? Types().missingInterface : Types().aliasInterface;
  const GType type =
      iAsk == PeerAsk::kMissImplementedElsewhere ? G_TYPE_OBJECT : Types().aliasObject;
  GObject* object = G_OBJECT(g_object_new(type, nullptr));
  for (auto _ : ioState) {
    GObject* asked = Opaque(object);
    const bool found = Check<iCheck>(asked, interface);
    benchmark::DoNotOptimize(found);
    if (iAsk == PeerAsk::kHitRefUnref && found) g_object_unref(Opaque(g_object_ref(asked)));
  }
  g_object_unref(object);
}
#define VEK_PEER_CHECK(check, ask, name) \
  BENCHMARK_TEMPLATE(BM_GObject_Check, PeerCheck::check, PeerAsk::ask)->Name(name)
VEK_PEER_CHECK(kInstanceType, kHitRefUnref, "BM_GObject_InstanceTypeHitRefUnref");
VEK_PEER_CHECK(kTypeIsA, kHitRefUnref, "BM_GObject_TypeIsAHitRefUnref");
VEK_PEER_CHECK(kInterfacePeek, kHitRefUnref, "BM_GObject_InterfacePeekHitRefUnref");
VEK_PEER_CHECK(kInstanceType, kHit, "BM_GObject_InstanceTypeHit");
VEK_PEER_CHECK(kTypeIsA, kHit, "BM_GObject_TypeIsAHit");
VEK_PEER_CHECK(kInterfacePeek, kHit, "BM_GObject_InterfacePeekHit");
VEK_PEER_CHECK(kInstanceType, kMiss, "BM_GObject_InstanceTypeMiss");
VEK_PEER_CHECK(kTypeIsA, kMiss, "BM_GObject_TypeIsAMiss");
VEK_PEER_CHECK(kInterfacePeek, kMiss, "BM_GObject_InterfacePeekMiss");
VEK_PEER_CHECK(kInstanceType, kMissImplementedElsewhere, "BM_GObject_InstanceTypeMissElsewhere");
VEK_PEER_CHECK(kTypeIsA, kMissImplementedElsewhere, "BM_GObject_TypeIsAMissElsewhere");
VEK_PEER_CHECK(kInterfacePeek, kMissImplementedElsewhere, "BM_GObject_InterfacePeekMissElsewhere");
#undef VEK_PEER_CHECK

// --- Weak reference: made, resolved and dropped; resolved alone ---------------------
// On one thread and on eight at once, all on the one shared object of each
// side: a weak reference is made on an object that other threads use.

void BM_WeakMakeGetDrop(benchmark::State& ioState) {
  const VEKBaseUnknown* object = gShared->project;
  for (auto _ : ioState) {
    VEKSysWeakRef* weak = Opaque(object)->GetComponentWeakRef();
    VEKBaseUnknown* got = weak->GetComponent();
    Opaque(got)->Release();
    weak->Release();
  }
}
BENCHMARK(BM_WeakMakeGetDrop)->Threads(1)->Threads(8)->UseRealTime();

void BM_GObject_WeakRefInitGetClear(benchmark::State& ioState) {
  GObject* object = gShared->gobject;
  for (auto _ : ioState) {
    GWeakRef weak;
    g_weak_ref_init(&weak, Opaque(object));
    gpointer got = g_weak_ref_get(&weak);
    g_object_unref(Opaque(got));
    g_weak_ref_clear(&weak);
  }
}
BENCHMARK(BM_GObject_WeakRefInitGetClear)->Threads(1)->Threads(8)->UseRealTime();

void BM_Std_WeakMakeLockDrop(benchmark::State& ioState) {
  const std::shared_ptr<VEKPeerSharedObject>& object = gShared->shared;
  for (auto _ : ioState) {
    std::weak_ptr<VEKPeerSharedObject> weak = VEKPeerMakeWeak(object);
    std::shared_ptr<VEKPeerSharedObject> got = VEKPeerLock(weak);
    benchmark::DoNotOptimize(got.get());
    VEKPeerDropShared(got);
    VEKPeerDropWeak(weak);
  }
}
BENCHMARK(BM_Std_WeakMakeLockDrop)->Threads(1)->Threads(8)->UseRealTime();

void BM_WeakGet(benchmark::State& ioState) {
  const VEKSysWeakRef* weak = gShared->projectWeak;
  for (auto _ : ioState) Opaque(Opaque(weak)->GetComponent())->Release();
}
BENCHMARK(BM_WeakGet)->Threads(1)->Threads(8)->UseRealTime();

void BM_GObject_WeakRefGet(benchmark::State& ioState) {
  GWeakRef* weak = &gShared->gobjectWeak;
  for (auto _ : ioState) g_object_unref(Opaque(g_weak_ref_get(Opaque(weak))));
}
BENCHMARK(BM_GObject_WeakRefGet)->Threads(1)->Threads(8)->UseRealTime();

void BM_Std_WeakLock(benchmark::State& ioState) {
  const std::weak_ptr<VEKPeerSharedObject>& weak = gShared->sharedWeak;
  for (auto _ : ioState) {
    std::shared_ptr<VEKPeerSharedObject> got = VEKPeerLock(weak);
    benchmark::DoNotOptimize(got.get());
    VEKPeerDropShared(got);
  }
}
BENCHMARK(BM_Std_WeakLock)->Threads(1)->Threads(8)->UseRealTime();

// --- A notification sent to N subscribers ----------------------------------------------
// On one thread, and on eight at once sending on the same publisher.

void BM_SendNotification(benchmark::State& ioState) {
  Subscribers& subscribers = SubscribersFor(ioState);
  VEKNotification notification;
  for (auto _ : ioState)
    benchmark::DoNotOptimize(VEKSendNotification(Opaque(subscribers.project), &notification));
}
BENCHMARK(BM_SendNotification)->Arg(1)->Arg(10)->Arg(1000)->Threads(1)->Threads(8)->UseRealTime();

void BM_GObject_SignalEmit(benchmark::State& ioState) {
  Subscribers& subscribers = SubscribersFor(ioState);
  int notification = 0;
  for (auto _ : ioState)
    g_signal_emit(Opaque(subscribers.gobject), gAppliedSignal, 0, &notification);
}
BENCHMARK(BM_GObject_SignalEmit)->Arg(1)->Arg(10)->Arg(1000)->Threads(1)->Threads(8)->UseRealTime();

void BM_Std_FunctionLoop(benchmark::State& ioState) {
  Subscribers& subscribers = SubscribersFor(ioState);
  int notification = 0;
  for (auto _ : ioState)
    benchmark::DoNotOptimize(VEKPeerCallAll(*Opaque(&subscribers.callbacks), &notification));
}
BENCHMARK(BM_Std_FunctionLoop)->Arg(1)->Arg(10)->Arg(1000)->Threads(1)->Threads(8)->UseRealTime();

// Every premise of the rows checked once before they are timed: each hit
// finds, each miss misses, each weak reference resolves. A benchmark whose
// check answered otherwise would time other work than it names.
bool PremisesHold() {
  bool hold = true;
  const auto expect = [&hold](bool iHolds, const char* iWhat) {
    if (!iHolds) std::fprintf(stderr, "VEKPeersBench: %s does not hold\n", iWhat);
    hold = hold && iHolds;
  };
  VEKBaseUnknown* object = new VEKPeersBenchAlias;
  void* found = nullptr;
  expect(object->QueryInterface(IID_VEKIAlias, &found) == S_OK && found != nullptr,
         "the query hit");
  if (found != nullptr) static_cast<VEKBaseUnknown*>(found)->Release();
  expect(object->QueryInterface(IID_VEKPeersBenchMissing, &found) == E_NOINTERFACE,
         "the query miss");
  object->Release();
  VEKBaseUnknown* plain = new VEKBaseUnknown;
  expect(plain->QueryInterface(IID_VEKIAlias, &found) == E_NOINTERFACE,
         "the query miss of an identifier the dictionary holds");
  plain->Release();

  GObject* gobject = G_OBJECT(g_object_new(Types().aliasObject, nullptr));
  const GType alias = Types().aliasInterface;
  const GType missing = Types().missingInterface;
  expect(Check<PeerCheck::kInstanceType>(gobject, alias), "G_TYPE_CHECK_INSTANCE_TYPE's hit");
  expect(!Check<PeerCheck::kInstanceType>(gobject, missing), "G_TYPE_CHECK_INSTANCE_TYPE's miss");
  expect(Check<PeerCheck::kTypeIsA>(gobject, alias), "g_type_is_a's hit");
  expect(!Check<PeerCheck::kTypeIsA>(gobject, missing), "g_type_is_a's miss");
  expect(Check<PeerCheck::kInterfacePeek>(gobject, alias), "g_type_interface_peek's hit");
  expect(!Check<PeerCheck::kInterfacePeek>(gobject, missing), "g_type_interface_peek's miss");
  g_object_unref(gobject);
  GObject* plainG = G_OBJECT(g_object_new(G_TYPE_OBJECT, nullptr));
  expect(!Check<PeerCheck::kInstanceType>(plainG, alias),
         "G_TYPE_CHECK_INSTANCE_TYPE's miss on a plain GObject");
  expect(!Check<PeerCheck::kTypeIsA>(plainG, alias), "g_type_is_a's miss on a plain GObject");
  expect(!Check<PeerCheck::kInterfacePeek>(plainG, alias),
         "g_type_interface_peek's miss on a plain GObject");
  g_object_unref(plainG);

  VEKBaseUnknown* got = gShared->projectWeak->GetComponent();
  expect(got == gShared->project, "the project's weak reference");
  if (got != nullptr) got->Release();
  gpointer gotG = g_weak_ref_get(&gShared->gobjectWeak);
  expect(gotG == gShared->gobject, "GObject's weak reference");
  if (gotG != nullptr) g_object_unref(gotG);
  expect(VEKPeerLock(gShared->sharedWeak) == gShared->shared, "the weak pointer");

  for (const std::unique_ptr<Subscribers>& subscribers : *gSubscribers) {
    const int count = static_cast<int>(subscribers->callbacks.size());
    VEKNotification notification;
    expect(VEKSendNotification(subscribers->project, &notification) == count,
           "the send reaching every subscriber");
    expect(VEKPeerCallAll(subscribers->callbacks, &notification) == count,
           "the loop calling every function");
    expect(g_signal_has_handler_pending(subscribers->gobject, gAppliedSignal, 0, FALSE) != 0,
           "GObject's handlers connected");
  }
  return hold;
}

}  // namespace

int main(int argc, char** argv) {
  // A project row and its peer's run far apart in the program; on a machine
  // shared with other work a slow spell would land on one side only. With
  // the repetitions of all rows interleaved at random, it lands on both.
  // Given first, so that a later argument can turn it off again.
  std::vector<char*> arguments(argv, argv + argc);
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  arguments.insert(arguments.begin() + (argc > 0 ? 1 : 0), interleave);
  int count = static_cast<int>(arguments.size());
  benchmark::Initialize(&count, arguments.data());
  if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) return 1;
  // Both sides run in a process that has started a thread, whose locks
  // take their threaded paths.
  std::thread([] {}).join();
  const std::size_t liveBefore = VEKLiveObjectCount();
  std::vector<std::unique_ptr<Subscribers>> subscribers;
  for (int count : kSubscriberCounts) subscribers.push_back(std::make_unique<Subscribers>(count));
  gSubscribers = &subscribers;
  SharedObjects shared;
  shared.project = new VEKBaseUnknown;
  shared.projectWeak = shared.project->GetComponentWeakRef();
  shared.gobject = G_OBJECT(g_object_new(G_TYPE_OBJECT, nullptr));
  g_weak_ref_init(&shared.gobjectWeak, shared.gobject);
  shared.shared = VEKPeerMakeShared();
  shared.sharedWeak = shared.shared;
  gShared = &shared;
  if (!PremisesHold()) return 1;

  VEKRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  const std::string one = "/real_time/threads:1";
  const std::string eight = "/real_time/threads:8";
  const std::string newRelease = "base object new+Release";
  const std::string hit = "QueryInterface hit+Release";
  const std::string miss = "QueryInterface miss";
  const std::string missEntered = "QueryInterface miss, identifier entered";
  const std::string nothing = "both: an interface nothing implements";
  const std::string elsewhere = "both: an interface another class implements";
  const std::string weakMake = "GetComponentWeakRef+GetComponent+Releases";
  const std::string weakGet = "GetComponent+Release";
  const std::string bare = "peer takes no reference: not the same work";
  const std::string send = "VEKSendNotification";
  const std::string unguarded = "loop holds nothing: no weak subscriber, no re-entry rules";
  reporter.PrintPeerTable(
      std::cout,
      "Project / peer: the project's median time per call over the peer's (below 1.00x the "
      "project is faster)",
      {
          {newRelease, "1", "BM_NewRelease" + one, "g_object_new+g_object_unref",
           "BM_GObject_NewUnref" + one, ""},
          {newRelease, "1", "BM_NewRelease" + one, "std::make_shared+drop",
           "BM_Std_MakeSharedDrop" + one, ""},
          {newRelease, "8", "BM_NewRelease" + eight, "g_object_new+g_object_unref",
           "BM_GObject_NewUnref" + eight, ""},
          {newRelease, "8", "BM_NewRelease" + eight, "std::make_shared+drop",
           "BM_Std_MakeSharedDrop" + eight, ""},
          {"AddRef+Release", "1", "BM_AddRefRelease", "g_object_ref+g_object_unref",
           "BM_GObject_RefUnref", ""},
          {hit, "1", "BM_QueryHitRelease", "G_TYPE_CHECK_INSTANCE_TYPE+ref+unref",
           "BM_GObject_InstanceTypeHitRefUnref", ""},
          {hit, "1", "BM_QueryHitRelease", "g_type_is_a+ref+unref", "BM_GObject_TypeIsAHitRefUnref",
           ""},
          {hit, "1", "BM_QueryHitRelease", "g_type_interface_peek+ref+unref",
           "BM_GObject_InterfacePeekHitRefUnref", ""},
          {hit, "1", "BM_QueryHitRelease", "G_TYPE_CHECK_INSTANCE_TYPE",
           "BM_GObject_InstanceTypeHit", bare},
          {hit, "1", "BM_QueryHitRelease", "g_type_is_a", "BM_GObject_TypeIsAHit", bare},
          {hit, "1", "BM_QueryHitRelease", "g_type_interface_peek", "BM_GObject_InterfacePeekHit",
           bare},
          {miss, "1", "BM_QueryMiss", "G_TYPE_CHECK_INSTANCE_TYPE miss",
           "BM_GObject_InstanceTypeMiss", nothing},
          {miss, "1", "BM_QueryMiss", "g_type_is_a miss", "BM_GObject_TypeIsAMiss", nothing},
          {miss, "1", "BM_QueryMiss", "g_type_interface_peek miss", "BM_GObject_InterfacePeekMiss",
           nothing},
          {missEntered, "1", "BM_QueryMissEntered", "G_TYPE_CHECK_INSTANCE_TYPE miss",
           "BM_GObject_InstanceTypeMissElsewhere", elsewhere},
          {missEntered, "1", "BM_QueryMissEntered", "g_type_is_a miss",
           "BM_GObject_TypeIsAMissElsewhere", elsewhere},
          {missEntered, "1", "BM_QueryMissEntered", "g_type_interface_peek miss",
           "BM_GObject_InterfacePeekMissElsewhere", elsewhere},
          {weakMake, "1", "BM_WeakMakeGetDrop" + one, "g_weak_ref_init+get+unref+clear",
           "BM_GObject_WeakRefInitGetClear" + one, ""},
          {weakMake, "1", "BM_WeakMakeGetDrop" + one, "weak_ptr made+lock+drops",
           "BM_Std_WeakMakeLockDrop" + one, ""},
          {weakMake, "8", "BM_WeakMakeGetDrop" + eight, "g_weak_ref_init+get+unref+clear",
           "BM_GObject_WeakRefInitGetClear" + eight, ""},
          {weakMake, "8", "BM_WeakMakeGetDrop" + eight, "weak_ptr made+lock+drops",
           "BM_Std_WeakMakeLockDrop" + eight, ""},
          {weakGet, "1", "BM_WeakGet" + one, "g_weak_ref_get+g_object_unref",
           "BM_GObject_WeakRefGet" + one, ""},
          {weakGet, "1", "BM_WeakGet" + one, "weak_ptr lock+drop", "BM_Std_WeakLock" + one, ""},
          {weakGet, "8", "BM_WeakGet" + eight, "g_weak_ref_get+g_object_unref",
           "BM_GObject_WeakRefGet" + eight, ""},
          {weakGet, "8", "BM_WeakGet" + eight, "weak_ptr lock+drop", "BM_Std_WeakLock" + eight, ""},
          {send + " to 1", "1", "BM_SendNotification/1" + one, "g_signal_emit",
           "BM_GObject_SignalEmit/1" + one, ""},
          {send + " to 1", "1", "BM_SendNotification/1" + one, "std::function loop",
           "BM_Std_FunctionLoop/1" + one, unguarded},
          {send + " to 1", "8", "BM_SendNotification/1" + eight, "g_signal_emit",
           "BM_GObject_SignalEmit/1" + eight, ""},
          {send + " to 1", "8", "BM_SendNotification/1" + eight, "std::function loop",
           "BM_Std_FunctionLoop/1" + eight, unguarded},
          {send + " to 10", "1", "BM_SendNotification/10" + one, "g_signal_emit",
           "BM_GObject_SignalEmit/10" + one, ""},
          {send + " to 10", "1", "BM_SendNotification/10" + one, "std::function loop",
           "BM_Std_FunctionLoop/10" + one, unguarded},
          {send + " to 10", "8", "BM_SendNotification/10" + eight, "g_signal_emit",
           "BM_GObject_SignalEmit/10" + eight, ""},
          {send + " to 10", "8", "BM_SendNotification/10" + eight, "std::function loop",
           "BM_Std_FunctionLoop/10" + eight, unguarded},
          {send + " to 1000", "1", "BM_SendNotification/1000" + one, "g_signal_emit",
           "BM_GObject_SignalEmit/1000" + one, ""},
          {send + " to 1000", "1", "BM_SendNotification/1000" + one, "std::function loop",
           "BM_Std_FunctionLoop/1000" + one, unguarded},
          {send + " to 1000", "8", "BM_SendNotification/1000" + eight, "g_signal_emit",
           "BM_GObject_SignalEmit/1000" + eight, ""},
          {send + " to 1000", "8", "BM_SendNotification/1000" + eight, "std::function loop",
           "BM_Std_FunctionLoop/1000" + eight, unguarded},
      });
  reporter.PrintSummary(
      std::cout, "Throughput gained on 8 threads (1 thread's time per call over 8 threads'):",
      {
          {"project: base object new+Release", "BM_NewRelease" + one, "BM_NewRelease" + eight},
          {"GObject: g_object_new+g_object_unref", "BM_GObject_NewUnref" + one,
           "BM_GObject_NewUnref" + eight},
          {"std: make_shared+drop", "BM_Std_MakeSharedDrop" + one, "BM_Std_MakeSharedDrop" + eight},
          {"project: weak reference made+resolved+dropped, one object", "BM_WeakMakeGetDrop" + one,
           "BM_WeakMakeGetDrop" + eight},
          {"GObject: GWeakRef init+get+clear, one object", "BM_GObject_WeakRefInitGetClear" + one,
           "BM_GObject_WeakRefInitGetClear" + eight},
          {"std: weak_ptr made+locked+dropped, one object", "BM_Std_WeakMakeLockDrop" + one,
           "BM_Std_WeakMakeLockDrop" + eight},
          {"project: weak reference resolved, one object", "BM_WeakGet" + one,
           "BM_WeakGet" + eight},
          {"GObject: g_weak_ref_get, one object", "BM_GObject_WeakRefGet" + one,
           "BM_GObject_WeakRefGet" + eight},
          {"std: weak_ptr lock, one object", "BM_Std_WeakLock" + one, "BM_Std_WeakLock" + eight},
          {"project: send to 1, one publisher", "BM_SendNotification/1" + one,
           "BM_SendNotification/1" + eight},
          {"project: send to 10, one publisher", "BM_SendNotification/10" + one,
           "BM_SendNotification/10" + eight},
          {"project: send to 1000, one publisher", "BM_SendNotification/1000" + one,
           "BM_SendNotification/1000" + eight},
          {"GObject: g_signal_emit to 1, one publisher", "BM_GObject_SignalEmit/1" + one,
           "BM_GObject_SignalEmit/1" + eight},
          {"GObject: g_signal_emit to 10, one publisher", "BM_GObject_SignalEmit/10" + one,
           "BM_GObject_SignalEmit/10" + eight},
          {"GObject: g_signal_emit to 1000, one publisher", "BM_GObject_SignalEmit/1000" + one,
           "BM_GObject_SignalEmit/1000" + eight},
          {"std: function loop to 1, one publisher", "BM_Std_FunctionLoop/1" + one,
           "BM_Std_FunctionLoop/1" + eight},
          {"std: function loop to 10, one publisher", "BM_Std_FunctionLoop/10" + one,
           "BM_Std_FunctionLoop/10" + eight},
          {"std: function loop to 1000, one publisher", "BM_Std_FunctionLoop/1000" + one,
           "BM_Std_FunctionLoop/1000" + eight},
      },
      60);
  reporter.PrintSummary(
      std::cout, "Time per send as subscribers grow (1,000 over 10; 100 is flat per subscriber):",
      {
          {"project: send, 1 thread", "BM_SendNotification/1000" + one,
           "BM_SendNotification/10" + one},
          {"GObject: g_signal_emit, 1 thread", "BM_GObject_SignalEmit/1000" + one,
           "BM_GObject_SignalEmit/10" + one},
          {"std: function loop, 1 thread", "BM_Std_FunctionLoop/1000" + one,
           "BM_Std_FunctionLoop/10" + one},
          {"project: send, 8 threads", "BM_SendNotification/1000" + eight,
           "BM_SendNotification/10" + eight},
          {"GObject: g_signal_emit, 8 threads", "BM_GObject_SignalEmit/1000" + eight,
           "BM_GObject_SignalEmit/10" + eight},
          {"std: function loop, 8 threads", "BM_Std_FunctionLoop/1000" + eight,
           "BM_Std_FunctionLoop/10" + eight},
      },
      60);
  benchmark::Shutdown();

  g_weak_ref_clear(&shared.gobjectWeak);
  g_object_unref(shared.gobject);
  shared.projectWeak->Release();
  shared.project->Release();
  gShared = nullptr;
  subscribers.clear();
  gSubscribers = nullptr;
  // Every project object the run made is gone again.
  if (VEKLiveObjectCount() != liveBefore) {
    std::fprintf(stderr, "VEKPeersBench: %zu base objects left alive\n",
                 VEKLiveObjectCount() - liveBefore);
    return 1;
  }
  return 0;
}
