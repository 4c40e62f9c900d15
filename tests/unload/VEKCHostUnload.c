/* A host written in C, which does not bring the C++ standard library with
   it: the stack is the first to load libstdc++. Opening the library stack
   and closing it again must unload all three libraries; a library exporting
   its copies of standard templates binds libstdc++ (which stays loaded) to
   itself and stays loaded with it. Exits 0 when every library left. */
#include <dlfcn.h>
#include <stdio.h>

#ifndef VEK_MATINTFSERVICES_PATH
#error "VEK_MATINTFSERVICES_PATH, VEK_MATFRAMEWORK_PATH and VEK_SYSTEM_PATH must be given"
#endif

int main(void) {
  const char* const libraries[] = {VEK_MATINTFSERVICES_PATH, VEK_MATFRAMEWORK_PATH,
                                   VEK_SYSTEM_PATH};
  void* stack = dlopen(VEK_MATINTFSERVICES_PATH, RTLD_NOW | RTLD_LOCAL);
  if (stack == NULL) {
    fprintf(stderr, "cannot load %s: %s\n", VEK_MATINTFSERVICES_PATH, dlerror());
    return 1;
  }
  if (dlsym(stack, "_ZN6VEKMDI9GetSingleEv") == NULL) {
    fprintf(stderr, "the library lacks VEKMDI::GetSingle\n");
    return 1;
  }
  if (dlclose(stack) != 0) {
    fprintf(stderr, "cannot unload %s: %s\n", VEK_MATINTFSERVICES_PATH, dlerror());
    return 1;
  }
  int status = 0;
  for (unsigned i = 0; i < sizeof libraries / sizeof libraries[0]; ++i) {
    void* left = dlopen(libraries[i], RTLD_NOW | RTLD_NOLOAD);
    if (left != NULL) {
      fprintf(stderr, "%s stayed loaded after the stack was closed\n", libraries[i]);
      dlclose(left);
      status = 1;
    }
  }
  return status;
}
