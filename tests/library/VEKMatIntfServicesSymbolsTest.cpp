// The library's dynamic symbol table holds its exported classes and
// functions only: no type-name constant, no helper of a source. Read with
// `nm -D --defined-only` on the built library.
#include <cxxabi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#ifndef VEK_MATINTFSERVICES_PATH
#error "VEK_MATINTFSERVICES_PATH must give the path of the built library"
#endif

namespace {

struct Symbol {
  std::string mangled;
  char kind;
  std::string demangled;
};

std::string Demangle(const std::string& iMangled) {
  int status = 0;
  char* text = abi::__cxa_demangle(iMangled.c_str(), nullptr, nullptr, &status);
  std::string demangled = status == 0 && text != nullptr ? text : iMangled;
  std::free(text);
  return demangled;
}

// Every defined dynamic symbol: posix format gives "name kind value size".
std::vector<Symbol> DefinedDynamicSymbols(const std::string& iLibrary) {
  std::vector<Symbol> symbols;
  const std::string command = "nm -D --defined-only --format=posix '" + iLibrary + "'";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return symbols;
  char line[8192];
  while (std::fgets(line, sizeof line, pipe) != nullptr) {
    std::istringstream fields(line);
    Symbol symbol;
    if (fields >> symbol.mangled >> symbol.kind) {
      symbol.demangled = Demangle(symbol.mangled);
      symbols.push_back(symbol);
    }
  }
  if (pclose(pipe) != 0) symbols.clear();
  return symbols;
}

const char* const kExportedClasses[] = {
    "VEKMDI",
    "VEKMatDomainInfoAdapter",
    "VEKMatEnvVariableMgr",
    "VEKMatUpdateTag",
    "VEKAppliedMatNotif",
    "VEKAppMatAddNotif",
    "VEKAppMatChangeNotif",
    "VEKAppMatRemoveNotif",
    "VEKIMaterialDomainRelayAdaptor",
    "VEKMaterialAppliedBridgeAdaptor",
    "VEKMatBagNLSInfo",
    "VEKMaterialProtectedTools",
    "VEKMaterialTools",
};

// The material bag NLS info's creation function, entered in the interface
// dictionary.
const char kCreationFunction[] =
    "CreateBOAVEKIOmbLifeCycleOwnerNLSInfoVEKMatBagNLSInfo(VEKBaseUnknown*, VEKBaseUnknown*)";

bool BelongsToAnExportedClass(const std::string& iDemangled) {
  for (const char* name : kExportedClasses) {
    const std::string owner = name;
    if (iDemangled.rfind(owner + "::", 0) == 0) return true;
    for (const char* prefix : {"vtable for ", "typeinfo for ", "typeinfo name for "})
      if (iDemangled == prefix + owner) return true;
  }
  return false;
}

// An instance of a standard template (std::vector<VEKUnicodeString>, ...):
// libstdc++ gives them default visibility, and where a library exports its
// copy the dynamic linker binds the standard library's own code to it.
bool IsStandardTemplateInstance(const Symbol& iSymbol) {
  for (const char* prefix : {"_ZSt", "_ZNSt", "_ZNKSt", "_ZN9__gnu_cxx", "_ZNK9__gnu_cxx", "_ZTISt",
                             "_ZTSSt", "_ZTVSt", "_ZZNSt", "_ZGVZNSt"})
    if (iSymbol.mangled.rfind(prefix, 0) == 0) return true;
  return iSymbol.demangled.find("std::") != std::string::npos &&
         !BelongsToAnExportedClass(iSymbol.demangled) &&
         iSymbol.demangled.rfind("CreateBOA", 0) != 0;
}

bool IsAllowed(const Symbol& iSymbol) {
  // AddressSanitizer gives every exported variable an ODR indicator of the
  // same visibility: allowed when the variable is.
  const std::string odrIndicator = "__odr_asan.";
  if (iSymbol.mangled.rfind(odrIndicator, 0) == 0) {
    const std::string variable = iSymbol.mangled.substr(odrIndicator.size());
    return IsAllowed(Symbol{variable, iSymbol.kind, Demangle(variable)});
  }
  // The start-up switch, exported as plain data.
  if (iSymbol.mangled == "_createCoreVector") return true;
  if (iSymbol.demangled == kCreationFunction) return true;
  return BelongsToAnExportedClass(iSymbol.demangled);
}

class VEKMatIntfServicesSymbolsTest : public testing::Test {
 protected:
  void SetUp() override {
    _symbols = DefinedDynamicSymbols(VEK_MATINTFSERVICES_PATH);
    ASSERT_FALSE(_symbols.empty()) << "cannot read the symbols of " << VEK_MATINTFSERVICES_PATH;
  }
  std::vector<Symbol> _symbols;
};

TEST_F(VEKMatIntfServicesSymbolsTest, ExportsItsClassesAndNothingElse) {
  std::set<std::string> demangled;
  for (const Symbol& symbol : _symbols) {
    demangled.insert(symbol.demangled);
    EXPECT_TRUE(IsAllowed(symbol)) << symbol.kind << ' ' << symbol.demangled;
  }
  // The reading works: the registry's and the adapter's entry points are there.
  EXPECT_EQ(demangled.count("VEKMDI::GetSingle()"), 1u);
  EXPECT_EQ(demangled.count("VEKMDI::ElemCompare(VEKBaseUnknown const*, VEKUnicodeString const&, "
                            "VEKBaseUnknown const*, VEKUnicodeString const&, unsigned char)"),
            1u);
  EXPECT_EQ(demangled.count("vtable for VEKMatDomainInfoAdapter"), 1u);
  // Every class of the library is there, and the creation function.
  for (const char* name : kExportedClasses) {
    const std::string owner = std::string(name) + "::";
    const bool found = std::any_of(demangled.begin(), demangled.end(),
                                   [&](const std::string& s) { return s.rfind(owner, 0) == 0; });
    EXPECT_TRUE(found) << name;
  }
  EXPECT_EQ(demangled.count(kCreationFunction), 1u);
  // The two service facades, with one function of each.
  EXPECT_EQ(demangled.count("VEKMaterialProtectedTools::GetVisuManager()"), 1u);
  EXPECT_EQ(demangled.count("VEKMaterialTools::RemoveMaterials(VEKListPtr<VEKIPLMComponent>&, "
                            "unsigned char)"),
            1u);
  EXPECT_EQ(demangled.count("vtable for VEKMaterialTools"), 1u);
}

// The library's own copies of standard templates stay inside it: exported,
// they would bind libstdc++ to this library and pin it in the process.
TEST_F(VEKMatIntfServicesSymbolsTest, ExportsNoStandardTemplateInstance) {
  for (const Symbol& symbol : _symbols)
    EXPECT_FALSE(IsStandardTemplateInstance(symbol)) << symbol.kind << ' ' << symbol.demangled;
}

// The meta-class caches and the bag NLS info's instance are the library's
// own state: no other library may reach them.
TEST_F(VEKMatIntfServicesSymbolsTest, ExportsNoCacheOrInstance) {
  const std::regex cache("::(meta_object|m_data)\\b");
  for (const Symbol& symbol : _symbols)
    EXPECT_FALSE(std::regex_search(symbol.demangled, cache)) << symbol.demangled;
}

TEST_F(VEKMatIntfServicesSymbolsTest, ExportsNoTypeNameConstant) {
  const std::regex typeName("\\bVEKMat[A-Za-z]*(Disc|Name)\\b");
  const std::regex registryRow("\\bVEKMDIEntry\\b");
  for (const Symbol& symbol : _symbols) {
    EXPECT_FALSE(std::regex_search(symbol.demangled, typeName)) << symbol.demangled;
    EXPECT_FALSE(std::regex_search(symbol.demangled, registryRow)) << symbol.demangled;
  }
}

}  // namespace
