/// @file
/// VEKMaterialProtectedTools: static functions through which material
/// applications reach the material services without linking against them.
/// Each function makes its service by component name (or, for the palette
/// services, through the late type "VEKMatPaletteServices") at the moment of
/// the call, then hands the interface out, forwards one call to it with the
/// caller's arguments unchanged, or answers a typing question; what it
/// obtained for its own use is released before it returns. A missing service
/// gives each function's documented answer, never an error report, and the
/// caller's out-arguments are left as they were unless said otherwise.
///
/// The class holds no state except the two visualisation managers that
/// GetVisuManager and GetVisuRefreshManager keep once one was made; they are
/// released when the library is unloaded.
///
/// Threading: every function may be called from several threads at once.
/// The first calls of the two held-manager getters may race: each of them
/// may then make the component, the first one made is held and handed to
/// all of them, and the others are released; later calls take no lock. No
/// lock is held while a component is made, so its factory may call these
/// functions itself.
#ifndef VEKMATINTERFACES_VEKMATERIALPROTECTEDTOOLS_H
#define VEKMATINTERFACES_VEKMATERIALPROTECTEDTOOLS_H

#include <atomic>

#include <VEKMatFramework/VEKIMatCnxUndoRedoServices.h>
#include <VEKMatFramework/VEKIMatDecalCnxUndoRedoServices.h>
#include <VEKMatFramework/VEKIMatFBDIFactory.h>
#include <VEKMatFramework/VEKIMatImportFactory.h>
#include <VEKMatFramework/VEKIMatVisuManager.h>
#include <VEKMatFramework/VEKIMatVisuRefreshManager.h>
#include <VEKMatFramework/VEKIMaterialProtectedFactory.h>
#include <VEKMatFramework/VEKIPLMNavOccurrence.h>
#include <VEKMatFramework/VEKIPLMNavReference.h>
#include <VEKMatFramework/VEKIPLMNavRepOccurrence.h>
#include <VEKMatFramework/VEKIType.h>
#include <VEKMatFramework/VEKMatAppliedType.h>
#include <VEKMatInterfaces/VEKMatInterfacesExport.h>
#include <VEKSystem/VEKBaseUnknown.h>
#include <VEKSystem/VEKBaseUnknown_var.h>
#include <VEKSystem/VEKListPtr.h>
#include <VEKSystem/VEKRawCollint.h>

class VEKFrmWindow;
class VEKIDecalReferenceFactory;
class VEKIMatMRUManager;
class VEKIMaterialDomain;
class VEKIMaterialVectorFactory;
class VEKIPLMComponent;
class VEKIPLMProducts;
class VEKISpecObject;
class VEKMetaClass;

/// Static access to the material services, for the framework's own
/// applications. Instances may be made and copied, but carry nothing.
class VEKMATINTERFACES_EXPORT VEKMaterialProtectedTools : public VEKBaseUnknown {
 public:
  /// An instance with no state of its own.
  VEKMaterialProtectedTools();
  /// A new object; nothing of the source's identity is copied.
  VEKMaterialProtectedTools(const VEKMaterialProtectedTools& iOther);
  /// Destroys an instance; there is nothing of its own to release.
  ~VEKMaterialProtectedTools() override;
  /// Assigns through the base's assignment; gives this object.
  VEKMaterialProtectedTools& operator=(const VEKMaterialProtectedTools& iOther);

  /// The class's meta-class "VEKMaterialProtectedTools" (implementation,
  /// based on VEKBaseUnknown, framework "VEKMatInterfaces"), filled on first use.
  static VEKMetaClass* MetaObject();
  /// The class identifier held by the meta-class.
  static const IID& ClassId();
  /// "VEKMaterialProtectedTools".
  static const char* ClassName();
  /// Null: the class cannot be made by name.
  static VEKBaseUnknown* CreateItself();
  /// The class's own allocator: the base object's.
  VEK_DECLARE_CLASS_STORAGE()
  /// Same as MetaObject().
  VEKMetaClass* GetMetaObject() const override;
  /// "VEKMaterialProtectedTools".
  const char* IsA() const override;
  /// Non-zero for "VEKMaterialProtectedTools" and for its bases' names.
  int IsAKindOf(const char* iClassName) const override;

  // --- Factories, managers and undo/redo services -----------------------------

  /// Makes "VEKDecalReferenceFactory" straight into oFactory and answers the
  /// making's result unchanged. oFactory is neither cleared nor tested first:
  /// on failure it holds what it held. On success it carries one reference
  /// for the caller.
  static HRESULT GetDecalFactory(VEKIDecalReferenceFactory*& oFactory);
  /// Same as GetDecalFactory for "VEKMatMRUManager".
  static HRESULT GetMRUManager(VEKIMatMRUManager*& oManager);
  /// Same as GetDecalFactory for the vector factory of "VEKMRCFactory".
  static HRESULT GetMaterialVectorFactory(VEKIMaterialVectorFactory*& oFactory);

  /// A new "VEKMatCnxUndoRedoServices" in a handle; a null handle when it
  /// cannot be made.
  static VEKIMatCnxUndoRedoServices_var GetMatCnxUndoRedoServices();
  /// A new "VEKMatDecalCnxUndoRedoServices"; a null handle when missing.
  static VEKIMatDecalCnxUndoRedoServices_var GetMatDecalCnxUndoRedoServices();
  /// A new "VEKMatFBDIFactory"; a null handle when missing.
  static VEKIMatFBDIFactory_var GetMatFBDIFactory();
  /// A new "VEKMRCImportFactory"; a null handle when missing.
  static VEKIMatImportFactory_var GetMatImportFactory();
  /// The protected factory of a new "VEKMRCFactory"; a null handle when missing.
  static VEKIMaterialProtectedFactory_var GetMatProtectedFactory();

  /// The visualisation manager "VEKMatVisuManager", made on the first call
  /// that succeeds and then held until the library is unloaded: every later
  /// call gives a handle on that same manager. While it cannot be made, each
  /// call tries again and gives a null handle. A call made while another one
  /// is still making the manager (from another thread, or from the
  /// component's own factory) finds none held and makes its own; the first
  /// one made is held, and a manager made after it is released at once.
  static VEKIMatVisuManager_var GetVisuManager();
  /// Same as GetVisuManager for "VEKMatVisuRefreshManager".
  static VEKIMatVisuRefreshManager_var GetVisuRefreshManager();
  /// The byte the refresh manager's IsTransactionOpen gives, unchanged; 0
  /// when no refresh manager can be had.
  static unsigned char IsInMatTransaction();
  /// The byte the refresh manager's IsSwitchEngineOn gives, unchanged; 0
  /// when no refresh manager can be had.
  static unsigned char IsSwitchEngineStarted();

  // --- Domains and typing -------------------------------------------------------

  /// The domain that iSpec belongs to, from the domain services'
  /// FindDomainOfSpec, which fills oDomain directly; its result unchanged.
  /// E_INVALIDARG for a null iSpec and E_FAIL when "VEKMatDomainServices"
  /// cannot be made; oDomain then holds what it held.
  static HRESULT GetDomain(VEKISpecObject* iSpec, VEKIMaterialDomain*& oDomain);
  /// The root feature of iDomain, from the domain services' FindRootFeature,
  /// which fills oFeature directly. Answers S_OK when oFeature is non-null
  /// afterwards and E_FAIL when it is null, whatever the service answered.
  /// E_INVALIDARG for a null iDomain and E_FAIL when the domain services
  /// cannot be made; oFeature then holds what it held.
  static HRESULT GetRootFeature(VEKIMaterialDomain* iDomain, VEKISpecObject*& oFeature);
  /// The registry index that iDomain's VEKIMaterialDomainPrivate reports,
  /// unchanged; 0 for a null domain or one without that interface.
  static int GetIndexMDI(const VEKIMaterialDomain* iDomain);
  /// 1 when iComponent is a generic material, a material vector or a decal
  /// reference (the three typing checks, asked in that order and only until
  /// one answers exactly S_OK); 0 otherwise. A null component, or one that is
  /// no knowledge object, is still put to the checks, as a null handle.
  static unsigned char IsAMaterialInNav(VEKIPLMComponent* iComponent);

  /// The typing services' GetMatVectorCorePortType on oType; its result.
  static HRESULT GetMaterialCorePortType(VEKIType_var& oType);
  /// The typing services' GetMatVectorCoreType on oType and its result, but
  /// only when "MAT_CREATE_CORE_VECTOR" had a value when the library was
  /// loaded; otherwise E_FAIL at once, oType untouched.
  static HRESULT GetMaterialCoreVectorType(VEKIType_var& oType);
  /// The typing services' GetMatVectorCoveringPortType on oType; its result.
  static HRESULT GetMaterialCoveringPortType(VEKIType_var& oType);
  /// The typing services' GetMatVectorCoveringType on oType; its result.
  static HRESULT GetMaterialCoveringVectorType(VEKIType_var& oType);

  // --- Layers, palette and scan ---------------------------------------------------

  /// Writes 0 to oLayer and answers S_OK whenever "VEKMatVisuServices" can be
  /// made (the arguments are not looked at); otherwise E_UNEXPECTED with
  /// oLayer untouched.
  static HRESULT ComputeMaterialLayer(VEKIPLMNavReference_var iReference,
                                      VEKIPLMNavOccurrence_var iOccurrence,
                                      VEKMatAppliedType iAppliedType, unsigned int& oLayer);
  /// The visualisation services' ComputeStickerLayer on copies of the three
  /// handles and on ioLayer; its result unchanged. E_UNEXPECTED with ioLayer
  /// untouched when "VEKMatVisuServices" cannot be made.
  static HRESULT ComputeStickerLayerForVisu(VEKBaseUnknown_var iSticker,
                                            VEKIPLMNavReference_var iReference,
                                            VEKIPLMNavRepOccurrence_var iRepOccurrence,
                                            unsigned int& ioLayer);
  /// Makes oOutput an exact copy of iInput (same integers, same order) and
  /// answers S_OK when "VEKMatVisuServices" can be made; iInput is not
  /// changed, and passing one collection as both keeps its content.
  /// E_UNEXPECTED with oOutput untouched when the services are missing, and
  /// E_OUTOFMEMORY with oOutput untouched when there is no memory for the copy.
  static HRESULT FlattenMaterialLayer(VEKRawCollint& iInput, VEKRawCollint& oOutput);
  /// The palette services' KillPalette on iWindow; its result unchanged.
  /// E_FAIL when no implementation of VEKIMatPaletteServices exists for the
  /// late type "VEKMatPaletteServices".
  static HRESULT KillMaterialPalette(VEKFrmWindow* iWindow);
  /// The palette services' ScanProductsForCores on the three arguments; its
  /// result unchanged, the lists holding what the service put in them.
  /// E_FAIL, lists untouched, when the palette services are missing.
  static HRESULT ScanCoreMaterials(VEKIPLMProducts* iProducts, VEKListPtrVEKBaseUnknown& oCores,
                                   VEKListPtrVEKBaseUnknown& oSupports);

 private:
  // Filled on first need; every request gives the same meta-class, so
  // concurrent fillers store the same pointer.
  VEKMATINTERFACES_NO_EXPORT static std::atomic<VEKMetaClass*> meta_object;
};

#endif  // VEKMATINTERFACES_VEKMATERIALPROTECTEDTOOLS_H
