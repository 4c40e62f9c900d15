// Test doubles of the material services that the two tools classes reach:
// each records the arguments of its last call, counts its calls and answers
// what the test scripted. VEKHandOut registers one such object as a
// component, so that every making hands out a new reference on that same
// object and the test can read what the facade did with it.
//
// Threading: counters are atomic; the scripts and the recorded arguments are
// plain fields, set before use and read after the calls, so a fake shared by
// several threads must only be asked, not scripted, meanwhile.
#ifndef TESTS_SUPPORT_VEKMATSERVICEFAKES_H
#define TESTS_SUPPORT_VEKMATSERVICEFAKES_H

#include <atomic>

#include <gtest/gtest.h>

#include <VEKMatFramework/VEKIDecalReferenceFactory.h>
#include <VEKMatFramework/VEKIMatCnxUndoRedoServices.h>
#include <VEKMatFramework/VEKIMatDecalCnxUndoRedoServices.h>
#include <VEKMatFramework/VEKIMatFBDIFactory.h>
#include <VEKMatFramework/VEKIMatImportFactory.h>
#include <VEKMatFramework/VEKIMatMRUManager.h>
#include <VEKMatFramework/VEKIMatNavigationBridge.h>
#include <VEKMatFramework/VEKIMatPaletteServices.h>
#include <VEKMatFramework/VEKIMatVisuManager.h>
#include <VEKMatFramework/VEKIMatVisuRefreshManager.h>
#include <VEKMatFramework/VEKIMatVisuServices.h>
#include <VEKMatFramework/VEKIMaterialDomain.h>
#include <VEKMatFramework/VEKIMaterialDomainContent.h>
#include <VEKMatFramework/VEKIMaterialDomainPrivate.h>
#include <VEKMatFramework/VEKIMaterialDomainServices.h>
#include <VEKMatFramework/VEKIMaterialProtectedFactory.h>
#include <VEKMatFramework/VEKIMaterialReferenceFactory.h>
#include <VEKMatFramework/VEKIMaterialVectorFactory.h>
#include <VEKMatFramework/VEKIPLMNavEntity.h>
#include <VEKMatFramework/VEKISpecObject.h>
#include <VEKSystem/VEKSystemRegistration.h>

// A component factory that hands out a new reference on iObject each time;
// iObject must outlive the registration.
VEKSystemRegistration::ObjectFactory VEKHandOut(VEKBaseUnknown* iObject);

class VEKFakeVisuServices : public VEKIMatVisuServices {
 public:
  HRESULT ComputeStickerLayer(VEKBaseUnknown_var iSticker, VEKIPLMNavReference_var iReference,
                              VEKIPLMNavRepOccurrence_var iRepOccurrence,
                              unsigned int& ioLayer) override;

  // Script: the result, and the layer written when writeLayer is set.
  HRESULT result = S_OK;
  bool writeLayer = true;
  unsigned int layer = 0;
  // Record.
  std::atomic<int> calls{0};
  VEKBaseUnknown* sticker = nullptr;
  VEKIPLMNavReference* reference = nullptr;
  VEKIPLMNavRepOccurrence* repOccurrence = nullptr;
  unsigned int* layerAddress = nullptr;
};

// Each operation records its first argument and the address of the caller's
// out-pointer, stores the scripted answer there (with one reference for the
// caller) unless writeOut is false, and answers the scripted result.
class VEKFakeDomainServices : public VEKIMaterialDomainServices {
 public:
  HRESULT FindRootFeature(VEKIMaterialDomain* iDomain, VEKISpecObject*& oFeature) override;
  HRESULT FindDomainOfContent(VEKIMaterialDomainContent* iContent,
                              VEKIMaterialDomain*& oDomain) override;
  HRESULT FindDomainOfSpec(VEKISpecObject* iSpec, VEKIMaterialDomain*& oDomain) override;
  HRESULT FindDomainInstance(VEKIMaterialDomain* iDomain, VEKIPLMNavEntity*& oInstance) override;

  HRESULT result = S_OK;
  bool writeOut = true;
  VEKISpecObject* feature = nullptr;
  VEKIMaterialDomain* domain = nullptr;
  VEKIPLMNavEntity* instance = nullptr;

  std::atomic<int> calls{0};
  const VEKBaseUnknown* argument = nullptr;
  const void* outAddress = nullptr;
};

class VEKFakeVisuRefreshManager : public VEKIMatVisuRefreshManager {
 public:
  HRESULT OpenTransaction() override { return E_NOTIMPL; }
  HRESULT CloseTransaction() override { return E_NOTIMPL; }
  unsigned char IsSwitchEngineOn() override;
  unsigned char IsTransactionOpen() override;

  unsigned char switchEngineOn = 0;
  unsigned char transactionOpen = 0;
  std::atomic<int> switchCalls{0};
  std::atomic<int> transactionCalls{0};
};

class VEKFakeVisuManager : public VEKIMatVisuManager {
 public:
  HRESULT RefreshMaterialDisplay(VEKBaseUnknown*) override { return E_NOTIMPL; }
};

class VEKFakeNavigationBridge : public VEKIMatNavigationBridge {
 public:
  HRESULT RemoveListedMaterials(VEKListPtrVEKIPLMComponent& iComponents,
                                unsigned char iFlag) override;

  HRESULT result = S_OK;
  std::atomic<int> calls{0};
  VEKListPtrVEKIPLMComponent* components = nullptr;
  unsigned char flag = 0;
};

// KillPalette records the window; ScanProductsForCores records its
// arguments and appends `found` to both lists.
class VEKFakePaletteServices : public VEKIMatPaletteServices {
 public:
  HRESULT KillPalette(VEKFrmWindow* iWindow) override;
  HRESULT ScanProductsForCores(VEKIPLMProducts* iProducts, VEKListPtrVEKBaseUnknown& oCores,
                               VEKListPtrVEKBaseUnknown& oSupports) override;

  HRESULT result = S_OK;
  VEKBaseUnknown* found = nullptr;
  std::atomic<int> killCalls{0};
  std::atomic<int> scanCalls{0};
  VEKFrmWindow* window = nullptr;
  VEKIPLMProducts* products = nullptr;
  VEKListPtrVEKBaseUnknown* cores = nullptr;
  VEKListPtrVEKBaseUnknown* supports = nullptr;
};

// The handed-out services: their operations are never called.
class VEKFakeDecalFactory : public VEKIDecalReferenceFactory {
 public:
  HRESULT CreateDecalReference(const VEKUnicodeString&, VEKIPLMNavReference*&) override {
    return E_NOTIMPL;
  }
};
class VEKFakeMRUManager : public VEKIMatMRUManager {
 public:
  HRESULT AddRecentMaterial(VEKBaseUnknown*) override { return E_NOTIMPL; }
  HRESULT GetRecentMaterials(VEKListPtrVEKBaseUnknown&) override { return E_NOTIMPL; }
};
class VEKFakeVectorFactory : public VEKIMaterialVectorFactory {
 public:
  HRESULT CreateMaterialVector(VEKBaseUnknown*, VEKBaseUnknown*&) override { return E_NOTIMPL; }
};
class VEKFakeReferenceFactory : public VEKIMaterialReferenceFactory {
 public:
  HRESULT CreateMaterialReference(const VEKUnicodeString&, VEKIPLMNavReference*&) override {
    return E_NOTIMPL;
  }
};
class VEKFakeProtectedFactory : public VEKIMaterialProtectedFactory {
 public:
  HRESULT CreateProtectedMaterial(const VEKUnicodeString&, VEKBaseUnknown*&) override {
    return E_NOTIMPL;
  }
};
class VEKFakeImportFactory : public VEKIMatImportFactory {
 public:
  HRESULT ImportMaterials(const VEKUnicodeString&, VEKListPtrVEKBaseUnknown&) override {
    return E_NOTIMPL;
  }
};
class VEKFakeFBDIFactory : public VEKIMatFBDIFactory {
 public:
  HRESULT CreateImportSession(VEKBaseUnknown*&) override { return E_NOTIMPL; }
};
class VEKFakeCnxUndoRedo : public VEKIMatCnxUndoRedoServices {
 public:
  HRESULT RecordConnection(VEKBaseUnknown*) override { return E_NOTIMPL; }
};
class VEKFakeDecalCnxUndoRedo : public VEKIMatDecalCnxUndoRedoServices {
 public:
  HRESULT RecordDecalConnection(VEKBaseUnknown*) override { return E_NOTIMPL; }
};

// A domain's private interface answering a fixed registry index.
class VEKFakeDomainPrivate : public VEKIMaterialDomainPrivate {
 public:
  explicit VEKFakeDomainPrivate(int iIndex) : _index(iIndex) {}
  int GetRegistryIndex() const override;
  static std::atomic<int> calls;

 private:
  const int _index;
};

class VEKFakeSpecObject : public VEKISpecObject {
 public:
  VEKUnicodeString GetFeatureName() const override { return VEKUnicodeString("fake feature"); }
};

class VEKFakeDomainContent : public VEKIMaterialDomainContent {
 public:
  HRESULT GetContentFeature(VEKISpecObject*&) override { return E_NOTIMPL; }
};

class VEKFakeNavEntity : public VEKIPLMNavEntity {
 public:
  VEKUnicodeString GetDisplayName() const override { return VEKUnicodeString("fake entity"); }
};

// The fakes a program hands out as the two held visualisation managers,
// made before its first test and released after its last. A held manager
// stays for the life of the process, so it must already exist when the
// live-object count of a test is taken. The library's own reference keeps
// one alive past the teardown, until the library unloads.
class VEKHeldManagersEnvironment : public testing::Environment {
 public:
  void SetUp() override;
  void TearDown() override;

  static VEKFakeVisuManager* visuManager;
  static VEKFakeVisuRefreshManager* refreshManager;
};

#endif  // TESTS_SUPPORT_VEKMATSERVICEFAKES_H
