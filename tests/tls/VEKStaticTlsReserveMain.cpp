// A host that has used up the loader's static TLS reserve (copies of a
// module with initial-exec TLS, opened until the loader refuses one) can
// still open the platform libraries. Links no library of the project: it
// opens them itself. Exit code 0 when every library opened.
#include <dlfcn.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

int main() {
  const fs::path dir = fs::temp_directory_path() / ("VEKStaticTlsReserve." + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::vector<void*> hogs;
  bool exhausted = false;
  for (int i = 0; i < 4096 && !exhausted; ++i) {
    const fs::path copy = dir / ("libhog" + std::to_string(i) + ".so");
    fs::copy_file(VEK_STATIC_TLS_HOG_PATH, copy, fs::copy_options::overwrite_existing);
    void* hog = dlopen(copy.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (hog != nullptr) {
      hogs.push_back(hog);
      continue;
    }
    const char* error = dlerror();
    if (error == nullptr || std::strstr(error, "static TLS") == nullptr) {
      std::fprintf(stderr, "unexpected failure opening a copy of the module: %s\n",
                   error != nullptr ? error : "?");
      fs::remove_all(dir);
      return 1;
    }
    exhausted = true;
  }
  fs::remove_all(dir);
  if (!exhausted) {
    std::fprintf(stderr, "the static TLS reserve never ran out (%zu copies opened)\n", hogs.size());
    return 1;
  }
  std::printf("static TLS reserve used up after %zu copies\n", hogs.size());
  int status = 0;
  for (const char* library : {VEK_SYSTEM_PATH, VEK_MATFRAMEWORK_PATH, VEK_MATINTFSERVICES_PATH}) {
    if (dlopen(library, RTLD_NOW | RTLD_LOCAL) == nullptr) {
      const char* error = dlerror();
      std::fprintf(stderr, "%s: %s\n", library, error != nullptr ? error : "?");
      status = 1;
    }
  }
  return status;
}
