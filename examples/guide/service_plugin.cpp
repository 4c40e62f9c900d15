// Guide: a plugin that provides a material service, the visualisation
// refresh manager, as a component made by name.
#include <atomic>

#include <VEKMatFramework/VEKIMatVisuRefreshManager.h>
#include <VEKMatFramework/VEKMatComponentNames.h>
#include <VEKSystem/VEKSystemRegistration.h>

namespace {

//! [provider]
// The service: counts nested refresh transactions.
class GuideRefreshManager : public VEKIMatVisuRefreshManager {
 public:
  HRESULT OpenTransaction() override {
    ++_depth;
    return S_OK;
  }
  HRESULT CloseTransaction() override {
    int depth = _depth.load();
    do {
      if (depth == 0) return E_UNEXPECTED;
    } while (!_depth.compare_exchange_weak(depth, depth - 1));
    return S_OK;
  }
  unsigned char IsSwitchEngineOn() override { return 0; }
  unsigned char IsTransactionOpen() override { return _depth.load() > 0 ? 1 : 0; }

 private:
  std::atomic<int> _depth{0};
};

// The factory gives a new object with one reference for the caller, or null.
VEKBaseUnknown* MakeGuideRefreshManager() { return new GuideRefreshManager; }

// Registered while the plugin is loaded: the framework's facades make the
// component "VEKMatVisuRefreshManager" through it.
const VEKSystemRegistration::ScopedComponentFactory gFactory(kVEKMatVisuRefreshManager,
                                                             &MakeGuideRefreshManager);
//! [provider]

}  // namespace
