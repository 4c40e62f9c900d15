// The domain registry's operations once it is built, each beside a raw C++
// baseline that does the same work without the object model: a scan of
// std::strings for the name lookups, a scan of plain pointers with virtual
// calls for the type and domain lookups, new/delete of small polymorphic
// objects and a dynamic_cast for DomainInfo. Every baseline is an
// out-of-line call, as the registry's operations are. The registry holds its full
// eight rows (three extension managers are registered) with a knowledge type
// on every row. The summary after the run gives each figure as a ratio.
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include <VEKMatFramework/VEKIMaterialDomain.h>
#include <VEKMatFramework/VEKIMaterialDomainInfo.h>
#include <VEKMatFramework/VEKMatFrameworkRegistration.h>
#include <VEKMatInterfaces/VEKMDI.h>
#include <VEKMatInterfaces/VEKMatDomainInfoAdapter.h>
#include <VEKSystem/VEKIAlias.h>
#include <VEKSystem/VEKSystemRegistration.h>

#include "support/VEKRatioReporter.h"
#include "support/VEKRawBaselines.h"

namespace {

// --- The registry's setting ----------------------------------------------------

class BenchDomainManager : public VEKMatDomainInfoAdapter {
 public:
  // The pointer is kept, not the text, so iType must outlive the manager. The string literals
  // passed by BuildRegistry do.
  explicit BenchDomainManager(const char* iType) : _type(iType) {}
  using VEKMatDomainInfoAdapter::GetIntegrationInformation;
  // Only the type and the NLS key are filled, both with the same text; the other four outputs are
  // left as the caller set them. Each output may be null, which means the caller does not want it.
  HRESULT GetIntegrationInformation(VEKUnicodeString* oType, VEKUnicodeString*, VEKUnicodeString*,
                                    VEKUnicodeString* oNlsKey, VEKUnicodeString*,
                                    VEKUnicodeString*) override {
    if (oType != nullptr) *oType = _type;
    if (oNlsKey != nullptr) *oNlsKey = _type;
    return S_OK;
  }

 private:
  const char* _type;
};

// A domain that can answer nothing but IsOfType. The accepted type is held as a plain pointer
// without a reference, so Setting::types has to keep it alive for as long as the domain is used.
class BenchDomain : public VEKIMaterialDomain {
 public:
  explicit BenchDomain(const VEKIType* iAccepted) : _accepted(iAccepted) {}
  HRESULT GetDomainName(VEKUnicodeString&) const override { return E_NOTIMPL; }
  HRESULT GetDiscipline(VEKUnicodeString&) const override { return E_NOTIMPL; }
  // The output is nulled before the failure is returned, so a caller that ignores the result does
  // not go on with a stale pointer.
  HRESULT GetOwnerFeature(VEKISpecObject*& oFeature) const override {
    oFeature = nullptr;
    return E_NOTIMPL;
  }
  // Accepts by identity alone: another type object with the same name would be refused. A domain
  // made for the last of eight rows therefore refuses seven types before it accepts one.
  unsigned char IsOfType(const VEKIType_var& iType) const override {
    return iType.Get() == _accepted ? 1 : 0;
  }

 private:
  const VEKIType* _accepted;
};

// An element with an alias. The text is converted once, in the constructor, so GetAliasText only
// returns a copy of the stored string.
class BenchAlias : public VEKIAlias {
 public:
  explicit BenchAlias(const char* iText) : _text(iText) {}
  VEKUnicodeString GetAliasText() const override { return _text; }

 private:
  const VEKUnicodeString _text;
};

struct Extension {
  const char* disc;
  const char* type;
};
// Each row supplies the discipline from which the manager's late type is formed and the type name
// which that manager then reports.
const Extension kExtensions[] = {
    {"dsc_matref_rep_Sample", "Sample"},
    {"dsc_matref_rep_RDM_DAV", "RDM_DAV"},
    {"dsc_matref_rep_Zelvo", "Zelvo"},
};

// Everything the registry is built from, kept for the whole run.
struct Setting {
  // Members are destroyed in reverse order, and the order here relies on it: the domain goes
  // before the type it points at, each scoped type name before the type registered under it, and
  // the managers' registrations go last.
  std::vector<std::unique_ptr<VEKSystemRegistration::ScopedImplementation>> managers;
  std::vector<VEKIType_var> types;
  std::vector<std::unique_ptr<VEKMatFrameworkRegistration::ScopedKnowledgeType>> typeNames;
  // Never registered under a discipline, so it can serve as the type that no row holds.
  VEKIType_var unrelated;
  VEKTypedVar<VEKIMaterialDomain> lastRowDomain;
  VEKBaseUnknown_var plainElement, alphaElement, betaElement;
};
// Benchmarks are plain functions without a user argument, so they reach the setting through this
// pointer. It is valid only between its assignment in main and the reset at main's end.
Setting* gSetting = nullptr;

// Registers everything first and asks for the registry last. A registration added after the
// GetSingle call would come too late for a registry built by that call.
void BuildRegistry(Setting& ioSetting) {
  for (const Extension& extension : kExtensions) {
    // For example, "dsc_matref_rep_Sample" becomes "dsc_matref_rep_Sample_MaterialDomainManager".
    const std::string lateType = std::string(extension.disc) + "_MaterialDomainManager";
    // Copied to a local so that the factory captures the pointer to the literal by value and stays
    // usable after this iteration has ended.
    const char* type = extension.type;
    ioSetting.managers.push_back(std::make_unique<VEKSystemRegistration::ScopedImplementation>(
        lateType.c_str(), IID_VEKIMaterialDomainInfo,
        [type]() -> VEKBaseUnknown* { return new BenchDomainManager(type); }));
  }
  // DomainInfo(1) finds this one under the discipline, its first choice.
  ioSetting.managers.push_back(std::make_unique<VEKSystemRegistration::ScopedImplementation>(
      "dsc_matref_rep_Rendering_MaterialDomainManager", IID_VEKIMaterialDomainInfo,
      []() -> VEKBaseUnknown* { return new BenchDomainManager("Rendering"); }));

  // The order matters at the end of the list: types.back() is later taken for the type of the
  // registry's last row, so the last entry must be that row's discipline.
  const char* const disciplines[] = {
      "dsc_matref_rep_Rendering", "dsc_matref_rep_Drafting",   "dsc_matref_rep_Analysis",
      "dsc_matref_rep_Composite", "dsc_matref_rep_XirOptions", "dsc_matref_rep_Sample",
      "dsc_matref_rep_RDM_DAV",   "dsc_matref_rep_Zelvo",
  };
  for (const char* disc : disciplines) {
    ioSetting.types.emplace_back(VEKMatFrameworkRegistration::CreateKnowledgeType(disc),
                                 VEKAdoptRef);
    // Uses the type just appended, so this step has to follow the emplace_back above.
    ioSetting.typeNames.push_back(
        std::make_unique<VEKMatFrameworkRegistration::ScopedKnowledgeType>(
            disc, ioSetting.types.back().Get()));
  }
  ioSetting.unrelated =
      VEKIType_var(VEKMatFrameworkRegistration::CreateKnowledgeType("Unrelated"), VEKAdoptRef);
  // Made after the loop, when types.back() is the type of "dsc_matref_rep_Zelvo"; earlier it would
  // accept another row's type or none.
  ioSetting.lastRowDomain =
      VEKTypedVar<VEKIMaterialDomain>(new BenchDomain(ioSetting.types.back().Get()), VEKAdoptRef);
  // This element has no alias interface, so a comparison of it with itself can be decided only by
  // the names given with it. The two elements below differ in their aliases.
  ioSetting.plainElement = VEKBaseUnknown_var(new VEKBaseUnknown, VEKAdoptRef);
  ioSetting.alphaElement = VEKBaseUnknown_var(new BenchAlias("Alpha"), VEKAdoptRef);
  ioSetting.betaElement = VEKBaseUnknown_var(new BenchAlias("Beta"), VEKAdoptRef);
  // The first call is made here, so that building the registry is not charged to whichever
  // benchmark runs first.
  VEKMDI::GetSingle();
}

// --- Raw counterparts ------------------------------------------------------------

struct RawType {
  virtual ~RawType() = default;
  // Same answer as a pointer comparison, but reached by a virtual call, which is the cost the
  // second pass of RawKweType2Index is meant to show.
  virtual bool Matches(const RawType* iType) const { return iType == this; }
};

struct RawDomain {
  explicit RawDomain(const RawType* iAccepted) : accepted(iAccepted) {}
  virtual ~RawDomain() = default;
  virtual bool IsOfType(const RawType* iType) const { return iType == accepted; }
  const RawType* accepted;
};

struct RawAliased {
  virtual ~RawAliased() = default;
  std::string alias;
};

// The registry's columns copied into plain containers.
struct RawRegistry {
  // Row i of the registry stands at index i - 1 in each of these columns.
  std::vector<std::string> types, discs, nls;
  // Held by pointer because a row type is recognised by its address, which must not change when
  // the vector grows or the whole structure is moved.
  std::vector<std::unique_ptr<RawType>> rowTypes;
  RawType unrelated;
};

// Filled on the first call from the live registry, so BuildRegistry must have run by then. Later
// calls return the same object, and with it the same row type addresses.
RawRegistry& Raw() {
  static RawRegistry raw = [] {
    RawRegistry made;
    const VEKMDI& registry = VEKMDI::GetSingle();
    // Registry rows count from 1 to Size() inclusive, so row 8 lands at index 7.
    for (int i = 1; i <= registry.Size(); ++i) {
      made.types.push_back(registry.Type(i).Text());
      made.discs.push_back(registry.Disc(i).Text());
      made.nls.push_back(registry.Nls(i).Text());
      made.rowTypes.push_back(std::make_unique<RawType>());
    }
    return made;
  }();
  return raw;
}

__attribute__((noinline)) RawRegistry& RawGetSingle() { return Raw(); }

// Gives the one-based row of the first match and 0 for a miss: a name found at index 7 gives 8.
// With duplicates the lower row wins.
__attribute__((noinline)) int RawIndexOf(const std::vector<std::string>& iColumn,
                                         const std::string& iName) {
  for (std::size_t i = 0; i < iColumn.size(); ++i)
    if (iColumn[i] == iName) return static_cast<int>(i) + 1;
  return 0;
}

// Argument 0, 1, 2: the first row's name, the last row's, a miss.
std::string NameOf(const std::vector<std::string>& iColumn, int64_t iWhich) {
  // front() and back() need a column with at least one row, which the filled registry provides.
  if (iWhich == 0) return iColumn.front();
  if (iWhich == 1) return iColumn.back();
  return "NoSuchDomainName";
}

// --- Benchmarks ------------------------------------------------------------------

void BM_GetSingle(benchmark::State& ioState) {
  // The address is passed on, so the loop keeps the call alive without touching the registry's
  // contents.
  for (auto _ : ioState) benchmark::DoNotOptimize(&VEKMDI::GetSingle());
}
BENCHMARK(BM_GetSingle);

void BM_Raw_GetSingle(benchmark::State& ioState) {
  for (auto _ : ioState) benchmark::DoNotOptimize(&RawGetSingle());
}
BENCHMARK(BM_Raw_GetSingle);

using Lookup = int (VEKMDI::*)(const VEKUnicodeString&) const;

// One body times all three name lookups through a pointer to member. iColumn serves only to pick
// the name; the lookup searches the registry itself. The name is converted before the loop, so its
// construction is not timed.
void RunLookup(benchmark::State& ioState, Lookup iLookup, const std::vector<std::string>& iColumn) {
  const VEKUnicodeString name(NameOf(iColumn, ioState.range(0)).c_str());
  const VEKMDI& registry = VEKMDI::GetSingle();
  for (auto _ : ioState) benchmark::DoNotOptimize((registry.*iLookup)(name));
}

// Picks its name by the same argument from the same column, so both sides of a ratio search for
// the same text.
void RunRawLookup(benchmark::State& ioState, const std::vector<std::string>& iColumn) {
  const std::string name = NameOf(iColumn, ioState.range(0));
  for (auto _ : ioState) benchmark::DoNotOptimize(RawIndexOf(iColumn, name));
}

// Raw() is evaluated as an argument, before the timed loop starts, so a first call that copies the
// registry does not distort the figure.
void BM_Type2Index(benchmark::State& s) { RunLookup(s, &VEKMDI::Type2Index, Raw().types); }
void BM_Raw_Type2Index(benchmark::State& s) { RunRawLookup(s, Raw().types); }
void BM_Disc2Index(benchmark::State& s) { RunLookup(s, &VEKMDI::Disc2Index, Raw().discs); }
void BM_Raw_Disc2Index(benchmark::State& s) { RunRawLookup(s, Raw().discs); }
void BM_Nls2Index(benchmark::State& s) { RunLookup(s, &VEKMDI::Nls2Index, Raw().nls); }
void BM_Raw_Nls2Index(benchmark::State& s) { RunRawLookup(s, Raw().nls); }
BENCHMARK(BM_Type2Index)->Arg(0)->Arg(1)->Arg(2);
BENCHMARK(BM_Raw_Type2Index)->Arg(0)->Arg(1)->Arg(2);
BENCHMARK(BM_Disc2Index)->Arg(0)->Arg(1)->Arg(2);
BENCHMARK(BM_Raw_Disc2Index)->Arg(0)->Arg(1)->Arg(2);
BENCHMARK(BM_Nls2Index)->Arg(0)->Arg(1)->Arg(2);
BENCHMARK(BM_Raw_Nls2Index)->Arg(0)->Arg(1)->Arg(2);

// Argument 0: the last row's own type (found by identity); 1: an unrelated
// type (both passes, MatchesType asked on every row).
void BM_KweType2Index(benchmark::State& ioState) {
  // The local handle holds its own reference during the loop, and choosing the type stays outside
  // the timing.
  const VEKIType_var type = ioState.range(0) == 0 ? gSetting->types.back() : gSetting->unrelated;
  const VEKMDI& registry = VEKMDI::GetSingle();
  for (auto _ : ioState) benchmark::DoNotOptimize(registry.KweType2Index(type));
}
BENCHMARK(BM_KweType2Index)->Arg(0)->Arg(1);

// Identity is tried on all rows before any virtual call. With eight rows, the last row's type is
// found at index 7 in the first pass and gives 8 without a Matches call; the unrelated type costs
// eight comparisons and eight Matches calls and gives 0.
__attribute__((noinline)) int RawKweType2Index(const RawRegistry& iRaw, const RawType* iType) {
  for (std::size_t i = 0; i < iRaw.rowTypes.size(); ++i)
    if (iRaw.rowTypes[i].get() == iType) return static_cast<int>(i) + 1;
  for (std::size_t i = 0; i < iRaw.rowTypes.size(); ++i)
    if (iType->Matches(iRaw.rowTypes[i].get())) return static_cast<int>(i) + 1;
  return 0;
}

void BM_Raw_KweType2Index(benchmark::State& ioState) {
  const RawRegistry& raw = Raw();
  const RawType* type = ioState.range(0) == 0 ? raw.rowTypes.back().get() : &raw.unrelated;
  for (auto _ : ioState) benchmark::DoNotOptimize(RawKweType2Index(raw, type));
}
BENCHMARK(BM_Raw_KweType2Index)->Arg(0)->Arg(1);

// A domain of the last row's type: every row is asked.
void BM_Dom2Index(benchmark::State& ioState) {
  const VEKIMaterialDomain* domain = gSetting->lastRowDomain.Get();
  const VEKMDI& registry = VEKMDI::GetSingle();
  for (auto _ : ioState) benchmark::DoNotOptimize(registry.Dom2Index(domain));
}
BENCHMARK(BM_Dom2Index);

// Has no identity pass, since a domain is not a type: each row costs one virtual call until one
// accepts. For the last of eight rows that is eight calls and the result 8.
__attribute__((noinline)) int RawDom2Index(const RawRegistry& iRaw, const RawDomain* iDomain) {
  for (std::size_t i = 0; i < iRaw.rowTypes.size(); ++i)
    if (iDomain->IsOfType(iRaw.rowTypes[i].get())) return static_cast<int>(i) + 1;
  return 0;
}

void BM_Raw_Dom2Index(benchmark::State& ioState) {
  const RawRegistry& raw = Raw();
  const RawDomain domain(raw.rowTypes.back().get());
  const RawDomain* asked = &domain;
  // Hides from the compiler what the pointer refers to. Otherwise it could see the local RawDomain
  // and replace the virtual calls with direct ones, making the baseline too cheap.
  benchmark::DoNotOptimize(asked);
  for (auto _ : ioState) benchmark::DoNotOptimize(RawDom2Index(raw, asked));
}
BENCHMARK(BM_Raw_Dom2Index);

// The manager of row 1, found under its discipline and released.
void BM_DomainInfo(benchmark::State& ioState) {
  const VEKMDI& registry = VEKMDI::GetSingle();
  for (auto _ : ioState) {
    // Used without a null check: row 1 has a manager because BuildRegistry registers one for the
    // Rendering discipline. The Release below gives back the reference obtained here; without it
    // references would pile up with each iteration.
    VEKIMaterialDomainInfo* manager = registry.DomainInfo(1);
    benchmark::DoNotOptimize(manager);
    manager->Release();
  }
}
BENCHMARK(BM_DomainInfo);

// The named object and the manager made out of line and released, the
// manager reached through a dynamic_cast.
void BM_Raw_DomainInfo(benchmark::State& ioState) {
  for (auto _ : ioState) {
    VEKRawObject* named = VEKRawNewObject();
    // Making each pointer visible to the outside keeps the compiler from dropping the creation or
    // assuming the object's type before the cast.
    benchmark::DoNotOptimize(named);
    VEKRawObject* made = VEKRawNewImplementation();
    benchmark::DoNotOptimize(made);
    benchmark::DoNotOptimize(dynamic_cast<VEKRawImplementation*>(made));
    made->Release();
    named->Release();
  }
}
BENCHMARK(BM_Raw_DomainInfo);

// Argument 0: two known type names (two scans); 1: equal names of two
// aliased elements (two interface queries, two alias texts).
void BM_ElemCompare(benchmark::State& ioState) {
  // Argument 0 passes the same alias-less element twice with different names, so the names must
  // decide. Argument 1 passes two equal names, so only the aliases "Alpha" and "Beta" can separate
  // the elements.
  const bool byAlias = ioState.range(0) == 1;
  const VEKBaseUnknown* first =
      byAlias ? gSetting->alphaElement.Get() : gSetting->plainElement.Get();
  const VEKBaseUnknown* second =
      byAlias ? gSetting->betaElement.Get() : gSetting->plainElement.Get();
  const VEKUnicodeString firstName = byAlias ? "Zelvo" : "Drafting";
  const VEKUnicodeString secondName = "Zelvo";
  for (auto _ : ioState)
    benchmark::DoNotOptimize(VEKMDI::ElemCompare(first, firstName, second, secondName, 1));
}
BENCHMARK(BM_ElemCompare)->Arg(0)->Arg(1);

void BM_Raw_ElemCompare(benchmark::State& ioState) {
  const RawRegistry& raw = Raw();
  const bool byAlias = ioState.range(0) == 1;
  RawAliased alpha, beta;
  alpha.alias = "Alpha";
  beta.alias = "Beta";
  const RawAliased* first = &alpha;
  const RawAliased* second = &beta;
  benchmark::DoNotOptimize(first);
  benchmark::DoNotOptimize(second);
  const std::string firstName = byAlias ? "Zelvo" : "Drafting";
  const std::string secondName = "Zelvo";
  for (auto _ : ioState) {
    int order;
    if (byAlias) {
      // The aliases are copied rather than referenced, to match GetAliasText, which returns its
      // string by value.
      const std::string firstAlias = dynamic_cast<const RawAliased*>(first)->alias;
      const std::string secondAlias = dynamic_cast<const RawAliased*>(second)->alias;
      order = firstAlias.compare(secondAlias);
    } else {
      const int a = RawIndexOf(raw.types, firstName);
      const int b = RawIndexOf(raw.types, secondName);
      // Turns two rows into -1, 0 or 1: rows 2 and 8 give -1, equal rows give 0. An unknown name
      // has row 0 and so sorts before every known one.
      order = a < b ? -1 : (a > b ? 1 : 0);
    }
    benchmark::DoNotOptimize(order);
  }
}
BENCHMARK(BM_Raw_ElemCompare)->Arg(0)->Arg(1);

}  // namespace

// The setting lives on main's stack and must be complete before any benchmark runs, since the
// benchmarks read gSetting and the registry without checks.
int main(int argc, char** argv) {
  Setting setting;
  gSetting = &setting;
  BuildRegistry(setting);
  benchmark::Initialize(&argc, argv);
  // Initialize takes out the flags it knows; whatever remains is reported here and ends the
  // program before anything is measured.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  VEKRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // The ratios come from runs the reporter has received, so the summary can only follow
  // RunSpecifiedBenchmarks.
  reporter.PrintSummary(std::cout, "Ratios of medians to the raw baseline (CPU time per call):",
                        reporter.RawBaselineRatios(), 24);
  benchmark::Shutdown();
  // Cleared before setting goes out of scope, so the global does not outlive the object it points
  // at on this path.
  gSetting = nullptr;
  return 0;
}
