// An example material service provider: the visualisation refresh manager
// and the palette services.
//
// The materials framework never links against its services. It makes them
// when it needs them, in two ways, and a provider registers for each:
//
// - a component made by name (VEKInstantiateComponent): the provider
//   registers a factory under the component's name, here
//   "VEKMatVisuRefreshManager", which the framework asks for
//   VEKIMatVisuRefreshManager;
// - an implementation found through a late type: the provider enters a
//   creation function in the interface dictionary for the late type and the
//   interface, here "VEKMatPaletteServices" and VEKIMatPaletteServices; the
//   framework reaches it by asking a VEKObject of that late type.
//
// Both registrations are static objects of the plugin: they are made when
// the plugin is loaded and undone when it is unloaded, so no factory or
// creation function of an unloaded plugin can ever be called.
//
// The services themselves are small but real: the refresh manager counts
// nested refresh transactions, and the palette services know that this
// provider shows no palette and finds no core material.
#include <atomic>

#include <VEKMatFramework/VEKIMatPaletteServices.h>
#include <VEKMatFramework/VEKIMatVisuRefreshManager.h>
#include <VEKMatFramework/VEKIPLMProducts.h>
#include <VEKMatFramework/VEKMatComponentNames.h>
#include <VEKSystem/VEKFillDictionary.h>
#include <VEKSystem/VEKMetaClass.h>
#include <VEKSystem/VEKSystemRegistration.h>

// --- The visualisation refresh manager, a component ---------------------------

// Groups display refreshes into transactions. Every making gives a new
// manager; the framework holds the first one it makes for the rest of the
// session. Safe to call from several threads at once. Declared with the
// class macros, as every class of a plugin is: each of its objects keeps
// the plugin mapped while it lives.
class VEKSampleVisuRefreshManager : public VEKIMatVisuRefreshManager {
  VEK_DECLARE_CLASS_OPERATIONS(VEKSampleVisuRefreshManager)
 public:
  HRESULT OpenTransaction() override {
    _depth.fetch_add(1, std::memory_order_relaxed);
    return S_OK;
  }
  HRESULT CloseTransaction() override {
    int depth = _depth.load(std::memory_order_relaxed);
    do {
      if (depth == 0) return E_UNEXPECTED;  // nothing open to close
    } while (!_depth.compare_exchange_weak(depth, depth - 1, std::memory_order_relaxed));
    // A real manager would refresh the display here once depth reaches 0.
    return S_OK;
  }
  // This provider has no switch engine.
  unsigned char IsSwitchEngineOn() override { return 0; }
  unsigned char IsTransactionOpen() override {
    return _depth.load(std::memory_order_relaxed) > 0 ? 1 : 0;
  }

 private:
  std::atomic<int> _depth{0};
};

// A component made by name: an implementation filed under no late type.
VEK_IMPLEMENT_CLASS(VEKSampleVisuRefreshManager, VEKIMatVisuRefreshManager,
                    VEKClassKindImplementation, nullptr, "VEKSampleServices")

namespace {

// The component factory: one new manager with one reference for the
// framework, or null when no memory is given (the making then fails softly).
VEKBaseUnknown* MakeSampleVisuRefreshManager() { return new VEKSampleVisuRefreshManager; }

// Registered while the plugin is loaded.
const VEKSystemRegistration::ScopedComponentFactory gRefreshManagerFactory(
    kVEKMatVisuRefreshManager, &MakeSampleVisuRefreshManager);

}  // namespace

// --- The palette services, an implementation for a late type -------------------

// Not exported: the plugin's only entry point is the dictionary entry below.
class VEKSamplePaletteServices : public VEKIMatPaletteServices {
  VEK_DECLARE_CLASS_OPERATIONS(VEKSamplePaletteServices)
 public:
  VEKSamplePaletteServices() = default;

  // This provider never opens a palette, so there is none to close: S_FALSE.
  HRESULT KillPalette(VEKFrmWindow* iWindow) override {
    return iWindow != nullptr ? S_FALSE : E_INVALIDARG;
  }

  // Finds no core material under any product: the lists are left as they
  // were and the scan succeeds.
  HRESULT ScanProductsForCores(VEKIPLMProducts* iProducts, VEKListPtrVEKBaseUnknown&,
                               VEKListPtrVEKBaseUnknown&) override {
    return iProducts != nullptr ? S_OK : E_INVALIDARG;
  }
};

// The meta-class names the class as a data extension of the late type
// "VEKMatPaletteServices": that is the late type the dictionary files the
// implementation under.
VEK_IMPLEMENT_CLASS(VEKSamplePaletteServices, VEKIMatPaletteServices, VEKClassKindDataExtension,
                    kVEKMatPaletteServices, "VEKSampleServices")

namespace {

VEKBaseUnknown* CreateSamplePaletteServices() { return new VEKSamplePaletteServices; }

// Called for each query of an object of the late type: ToCreateBOA makes the
// services, attaches them to the object queried and hands out their
// VEKIMatPaletteServices.
IUnknown* CreateBOASamplePaletteServices(VEKBaseUnknown* iOwner, VEKBaseUnknown* iOuter) {
  return ToCreateBOA(iOwner, iOuter, VEKSamplePaletteServices::MetaObject(),
                     IID_VEKIMatPaletteServices, &CreateSamplePaletteServices);
}

// Entered when the plugin is loaded, taken out when it is unloaded.
const VEKFillDictionary gPaletteServicesEntry(VEKSamplePaletteServices::MetaObject(),
                                              VEKIMatPaletteServices::MetaObject(),
                                              &CreateBOASamplePaletteServices, nullptr, 1);

}  // namespace
