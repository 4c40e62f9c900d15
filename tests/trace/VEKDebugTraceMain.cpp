// Takes each path the VEK_DEBUG trace watches once, for VEKDebugTraceTest,
// which runs it under different values of the variable: a component and a
// late type asked for under misspelt names, a catalog that exists and one
// that does not, a plugin (argv[1]) loaded and unloaded twice, the second
// time while an object of its classes is alive, a plugin that cannot be
// loaded, and the domain registry's build beside a domain manager it never
// asks for. Prints "done" on stdout.
#include <cstdio>

#include <VEKMatFramework/VEKIMaterialDomainInfo.h>
#include <VEKMatInterfaces/VEKMDI.h>
#include <VEKSystem/VEKBaseUnknown_var.h>
#include <VEKSystem/VEKIAlias.h>
#include <VEKSystem/VEKInstantiateComponent.h>
#include <VEKSystem/VEKMsgCatalog.h>
#include <VEKSystem/VEKObject.h>
#include <VEKSystem/VEKPlugin.h>
#include <VEKSystem/VEKSystemRegistration.h>

namespace {

VEKBaseUnknown* MakeObject() { return new VEKObject("VEKTraceObject", nullptr); }

void* Make(const char* iComponent) {
  void* made = nullptr;
  static_cast<void>(VEKInstantiateComponent(iComponent, IID_VEKIAlias, &made));
  return made;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const VEKSystemRegistration::ScopedComponentFactory factory("VEKTraceComponent", &MakeObject);
  const VEKSystemRegistration::ScopedImplementation alias("VEKTraceLateType", IID_VEKIAlias,
                                                          &MakeObject);
  // A domain manager for a discipline the registry never asks for.
  const VEKSystemRegistration::ScopedImplementation unused(
      "dsc_matref_rep_Acoustic_MaterialDomainManager", IID_VEKIMaterialDomainInfo, &MakeObject);
  if (Make("VEKTraceComponnet") != nullptr) return 1;
  {
    const VEKBaseUnknown_var misspelt(new VEKObject("VEKTraceLateTyp", nullptr), VEKAdoptRef);
    void* found = nullptr;
    if (SUCCEEDED(misspelt->QueryInterface(IID_VEKIAlias, &found))) return 1;
  }
  static_cast<void>(VEKMsgCatalog::BuildMessage(VEKString("VEKTraceNoSuchCatalog"),
                                                VEKString("Key"), nullptr, 0, VEKUnicodeString(),
                                                nullptr));
  static_cast<void>(VEKMsgCatalog::BuildMessage(VEKString("VEKMDI"), VEKString("RenderingDomain"),
                                                nullptr, 0, VEKUnicodeString(), nullptr));

  VEKUnloadPlugin(VEKLoadPlugin(argv[1]));
  VEKPlugin* plugin = VEKLoadPlugin(argv[1]);
  auto* held = static_cast<VEKBaseUnknown*>(Make("VEKTestPlugin_Component"));
  VEKUnloadPlugin(plugin);
  if (held != nullptr) held->Release();
  if (VEKLoadPlugin("/nonexistent/libVEKNoSuchPlugin.so") != nullptr) return 1;

  if (VEKMDI::GetSingle().Size() != 5) return 1;
  std::puts("done");
  return 0;
}
