// Guide: fill and copy an applied-material notification.
#include <VEKMatFramework/VEKIMatNewMaterialSupport.h>
#include <VEKMatInterfaces/VEKAppMatAddNotif.h>

#include "VEKGuideCheck.h"

namespace {

// What the material is applied on, as the application knows it.
class GuideSupport : public VEKIMatNewMaterialSupport {
 public:
  HRESULT GetSupportedObject(VEKBaseUnknown*& oObject) override {
    oObject = nullptr;
    return E_NOTIMPL;
  }
};

}  // namespace

int main() {
  const std::size_t live = VEKLiveObjectCount();
  {
    //! [fill]
    VEKIMatNewMaterialSupport* support = new GuideSupport;  // one reference, ours

    VEKAppMatAddNotif added;
    added.SetType(VEKMatAppliedOnGeometry);
    // The notification keeps a weak reference: it does not keep the support
    // alive, and answers E_FAIL once the support is gone.
    added.SetSupport(support);

    // A copy names the same support and type.
    VEKAppMatAddNotif copy(added);
    VEKIMatNewMaterialSupport* found = nullptr;
    HRESULT got = copy.GetSupport(found);  // S_OK: one reference for us in found
    if (SUCCEEDED(got)) found->Release();

    support->Release();                     // the support is gone...
    HRESULT gone = copy.GetSupport(found);  // ...E_FAIL, and found is null
    //! [fill]
    VEKMatAppliedType type = VEKMatAppliedNone;
    VEKGuideCheck(copy.GetType(type) == S_OK && type == VEKMatAppliedOnGeometry,
                  "the copy has the type");
    VEKGuideCheck(got == S_OK, "the copy names the support");
    VEKGuideCheck(gone == E_FAIL && found == nullptr, "a gone support answers E_FAIL");
  }
  VEKGuideCheck(VEKLiveObjectCount() == live, "no platform object is left behind");
  return 0;
}
