#include <cstdio>

#include <VEKMatInterfaces/VEKMDI.h>
#include <VEKMatInterfaces/VEKMatEnvVariableMgr.h>

int main() {
  const VEKMDI& domains = VEKMDI::GetSingle();  // the material domain registry
  for (int row = 1; row <= domains.Size(); ++row)
    std::printf("%d %s\n", row, domains.Nls(row).ConvertToChar());  // "1 Rendering", ...
  VEKMatEnvVariableMgr::Set("MAT_TRACE", "on");  // a session override of a setting
  return VEKMatEnvVariableMgr::Get("MAT_TRACE") == "on" ? 0 : 1;
}
