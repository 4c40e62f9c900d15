// Drives VEKMatEnvVariableMgr with operation sequences decoded from the
// fuzzer's bytes and runs a small reference model of the manager's rules
// beside it; the first answer or list that differs stops the run.
//
// The manager's lists live for the whole process and cannot be reset, so
// each input starts by erasing every registered name through the public
// API (Set with the erase marker removes a name from all three lists). The
// manager is then empty, which the model checks before it starts, and the
// model runs from that empty state. The environment variables the inputs
// may touch are unset at the start of each input too.
//
// Single-threaded: libFuzzer calls LLVMFuzzerTestOneInput from one thread.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <VEKMatInterfaces/VEKMatEnvVariableMgr.h>

#include "VEKFuzzInput.h"
#include "support/VEKMatEnvVariableMgrTestNames.h"

namespace {

using Mgr = VEKMatEnvVariableMgr;

// Names that the inputs pick by number, so that sequences meet the same
// names again; the last slot takes a name made of the input's own bytes.
const char* const kNames[] = {
    "VEK_FUZZ_A", "VEK_FUZZ_B", "VEK_FUZZ_C", "VEK_FUZZ_D", "MAT_AUTOMATION", "MAT_OLD_UNDO",
};
constexpr unsigned kNameCount = sizeof kNames / sizeof kNames[0];

// The 28 names Initialize registers, in its order: the suites' own list.
using vek_env_test::kKnownVariables;

// The rules of the manager over plain strings: names in registration order,
// each with its environment and session value.
class Model {
 public:
  struct Variable {
    std::string name;
    std::string envValue;
    std::string sessionValue;
  };

  void Init(const std::string& iName) {
    if (Find(iName) != _variables.size()) return;
    // The environment lookup sees the name as C text.
    const char* value = std::getenv(iName.c_str());
    const std::string text = value != nullptr ? value : "";
    _variables.push_back({iName, text, text});
  }

  void Initialize() {
    for (const char* name : kKnownVariables) Init(name);
  }

  std::string Get(const std::string& iName) {
    Init(iName);
    return _variables[Find(iName)].sessionValue;
  }

  HRESULT Set(const std::string& iName, const std::string& iValue) {
    const bool erase = iValue == "EraseVariable";
    std::size_t at = Find(iName);
    if (at == _variables.size()) {
      if (erase) return S_OK;
      Init(iName);
      at = Find(iName);
    }
    if (erase) {
      _variables.erase(_variables.begin() + static_cast<std::ptrdiff_t>(at));
    } else {
      _variables[at].sessionValue = iValue;
    }
    return S_OK;
  }

  const std::vector<Variable>& Variables() const { return _variables; }

 private:
  std::size_t Find(const std::string& iName) const {
    std::size_t at = 0;
    while (at < _variables.size() && _variables[at].name != iName) ++at;
    return at;
  }

  std::vector<Variable> _variables;
};

[[noreturn]] void Diverge(const char* iWhat, const std::string& iName, const std::string& iMgr,
                          const std::string& iModel) {
  std::fprintf(stderr, "divergence in %s for name '%s': manager '%s', model '%s'\n", iWhat,
               iName.c_str(), iMgr.c_str(), iModel.c_str());
  std::abort();
}

// Empties the manager through its public API.
void EraseEverything() {
  const VEKListValVEKUnicodeString names = Mgr::GetListOfEnvVar();
  for (int i = 1; i <= names.Size(); ++i) Mgr::Set(names[i], VEKMatEnvEraseVariable);
}

void CompareLists(const Model& iModel, const char* iAfter) {
  const VEKListValVEKUnicodeString names = Mgr::GetListOfEnvVar();
  const auto& expected = iModel.Variables();
  if (names.Size() != static_cast<int>(expected.size())) {
    Diverge(iAfter, "<list size>", std::to_string(names.Size()), std::to_string(expected.size()));
  }
  for (int i = 1; i <= names.Size(); ++i) {
    if (names[i].Text() != expected[static_cast<std::size_t>(i - 1)].name) {
      Diverge(iAfter, "<list order>", names[i].Text(),
              expected[static_cast<std::size_t>(i - 1)].name);
    }
  }
}

// Reads every registered name back: Get of a registered name changes
// nothing, so this checks the session values without disturbing the run.
void CompareValues(const Model& iModel) {
  for (const Model::Variable& variable : iModel.Variables()) {
    const std::string value = Mgr::Get(VEKUnicodeString(variable.name)).Text();
    if (value != variable.sessionValue)
      Diverge("session value", variable.name, value, variable.sessionValue);
  }
}

std::string PickName(VEKFuzzInput& ioInput) {
  const unsigned slot = ioInput.Byte() % (kNameCount + 1);
  if (slot < kNameCount) return kNames[slot];
  return ioInput.Text(12);
}

std::string PickValue(VEKFuzzInput& ioInput) {
  switch (ioInput.Byte() % 4) {
    case 0:
      return "EraseVariable";
    case 1:
      return std::string();
    case 2:
      return "0";
    default:
      return ioInput.Text(16);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* iData, std::size_t iSize) {
  for (const char* name : kNames) unsetenv(name);
  EraseEverything();
  Model model;
  CompareLists(model, "erasing everything");

  VEKFuzzInput input(iData, iSize);
  while (!input.Empty()) {
    const unsigned op = input.Byte() % 7;
    switch (op) {
      case 0: {
        const std::string name = PickName(input);
        const std::string got = Mgr::Get(VEKUnicodeString(name)).Text();
        const std::string want = model.Get(name);
        if (got != want) Diverge("Get", name, got, want);
        break;
      }
      case 1: {
        const std::string name = PickName(input);
        const bool got = Mgr::IsDefined(VEKUnicodeString(name));
        const bool want = !model.Get(name).empty();
        if (got != want)
          Diverge("IsDefined", name, got ? "true" : "false", want ? "true" : "false");
        break;
      }
      case 2:
      case 3: {
        const std::string name = PickName(input);
        const std::string value = PickValue(input);
        const HRESULT got = Mgr::Set(VEKUnicodeString(name), VEKUnicodeString(value));
        const HRESULT want = model.Set(name, value);
        if (got != want) Diverge("Set", name, std::to_string(got), std::to_string(want));
        break;
      }
      case 4:
        Mgr::Initialize();
        model.Initialize();
        break;
      case 5: {
        // The process environment changes between operations; only names
        // registered afterwards may see it.
        const char* name = kNames[input.Byte() % kNameCount];
        if (input.Byte() % 2 == 0) {
          unsetenv(name);
        } else {
          setenv(name, input.Text(8).c_str(), 1);
        }
        break;
      }
      default: {
        // A copy of the list that the caller changes leaves the manager alone.
        VEKListValVEKUnicodeString copy = Mgr::GetListOfEnvVar();
        copy.Append("VEK_FUZZ_COPY_ONLY");
        if (copy.Size() > 1) copy.RemovePosition(1);
        break;
      }
    }
    CompareLists(model, "an operation");
  }
  CompareValues(model);
  for (const char* name : kNames) unsetenv(name);
  return 0;
}
