// A host that links none of the library stack: opening the library brings
// the platform with it, so the platform's teardown runs at exit after the
// library's unload step and before the exit handler this host registered
// first. That handler's GetInfo gets a fresh instance, which must still know
// its class. With the argument "asked", GetInfo is called once before exit
// as well. Exits 0 when the late instance answers as the class.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <VEKMatInterfaces/VEKMatBagNLSInfo.h>

#ifndef VEK_MATINTFSERVICES_PATH
#error "VEK_MATINTFSERVICES_PATH must give the path of the built library"
#endif

namespace {

using GetInfoFunction = VEKIOmbLifeCycleOwnerNLSInfo& (*)();
GetInfoFunction gGetInfo = nullptr;

void AskAtExit() {
  VEKIOmbLifeCycleOwnerNLSInfo& info = gGetInfo();
  int status = 0;
  if (&gGetInfo() != &info) {
    std::fprintf(stderr, "two late calls gave two instances\n");
    status = 1;
  }
  if (std::strcmp(info.IsA(), "VEKMatBagNLSInfo") != 0) {
    std::fprintf(stderr, "IsA of the late instance is not VEKMatBagNLSInfo\n");
    status = 1;
  }
  if (info.IsAKindOf("VEKMatBagNLSInfo") == 0 ||
      info.IsAKindOf("VEKIOmbLifeCycleOwnerNLSInfo") == 0 || info.IsAKindOf("VEKNoSuchClass") != 0) {
    std::fprintf(stderr, "IsAKindOf of the late instance is wrong\n");
    status = 1;
  }
  _exit(status);
}

}  // namespace

int main(int argc, char** argv) {
  std::atexit(&AskAtExit);
  void* library = dlopen(VEK_MATINTFSERVICES_PATH, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    std::fprintf(stderr, "cannot load %s: %s\n", VEK_MATINTFSERVICES_PATH, dlerror());
    return 2;
  }
  gGetInfo = reinterpret_cast<GetInfoFunction>(dlsym(library, "_ZN16VEKMatBagNLSInfo7GetInfoEv"));
  if (gGetInfo == nullptr) {
    std::fprintf(stderr, "the library lacks VEKMatBagNLSInfo::GetInfo\n");
    return 2;
  }
  if (argc > 1 && std::strcmp(argv[1], "asked") == 0) gGetInfo();
  return 0;
}
