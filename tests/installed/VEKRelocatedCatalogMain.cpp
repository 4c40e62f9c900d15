// Built against an installed VEKMatInterfaces prefix that was moved after
// installation, and run with VEK_MSGCATALOG_PATH unset: the platform finds
// the catalogs installed beside its library. The installed VEKMDI.nls of the
// moved prefix carries one more entry, InstalledCopy, so that no other copy
// of the catalog can pass for it.
//
// Arguments: a directory holding a VEKMDI.nls of its own, and an empty one.
#include <cstdlib>
#include <iostream>
#include <string>

#include <VEKSystem/VEKMsgCatalog.h>

namespace {

std::string Build(const char* iKey) {
  return VEKMsgCatalog::BuildMessage("VEKMDI", iKey, nullptr, 0, VEKUnicodeString(), nullptr)
      .Text();
}

bool Expect(const char* iWhen, const char* iKey, const std::string& iExpected) {
  const std::string got = Build(iKey);
  if (got == iExpected) return true;
  std::cerr << iWhen << ": " << iKey << " gave '" << got << "', not '" << iExpected << "'\n";
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: " << argv[0] << " USER_CATALOG_DIR EMPTY_DIR\n";
    return 2;
  }
  if (std::getenv("VEK_MSGCATALOG_PATH") != nullptr) {
    std::cerr << "VEK_MSGCATALOG_PATH must be unset\n";
    return 2;
  }
  bool ok = Expect("unset", "RenderingDomain", "Rendering");
  ok = Expect("unset", "InstalledCopy", "moved prefix") && ok;

  // The user's directories come first, the installed catalogs after them.
  setenv("VEK_MSGCATALOG_PATH", argv[2], 1);
  ok = Expect("empty directory set", "DraftingDomain", "Drafting") && ok;
  setenv("VEK_MSGCATALOG_PATH", argv[1], 1);
  ok = Expect("user catalog set", "RenderingDomain", "Rendering of the user") && ok;
  ok = Expect("user catalog set", "InstalledCopy", "InstalledCopy") && ok;
  return ok ? 0 : 1;
}
