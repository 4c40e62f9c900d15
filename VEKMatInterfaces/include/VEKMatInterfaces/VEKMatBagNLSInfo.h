/// @file
/// VEKMatBagNLSInfo: the material bag's implementation of
/// VEKIOmbLifeCycleOwnerNLSInfo, the display texts of a lifecycle owner. The
/// class is declared to the platform as "VEKMatBagNLSInfo" in the framework
/// "VEKMatInterfaces" and entered in the interface dictionary as an
/// implementation of that interface when the library loads. GetInfo hands
/// out the one process-wide instance, which the library releases when it is
/// unloaded. Both texts are those of VEKOmbLifeCycleOwnerNLSAdapter.
///
/// Threading: every operation may be called from any thread at once,
/// including the first GetInfo; calls after the first take no lock.
#ifndef VEKMATINTERFACES_VEKMATBAGNLSINFO_H
#define VEKMATINTERFACES_VEKMATBAGNLSINFO_H

#include <atomic>

#include <VEKMatFramework/VEKIOmbLifeCycleOwnerNLSInfo.h>
#include <VEKMatFramework/VEKOmbLifeCycleOwnerNLSAdapter.h>
#include <VEKMatInterfaces/VEKMatInterfacesExport.h>
#include <VEKSystem/VEKMetaClass.h>

/// The material bag's lifecycle-owner NLS information.
class VEKMATINTERFACES_EXPORT VEKMatBagNLSInfo : public VEKOmbLifeCycleOwnerNLSAdapter {
 public:
  /// Builds the adapter base; adds nothing. Born with one reference.
  VEKMatBagNLSInfo();
  /// Ends the adapter base.
  ~VEKMatBagNLSInfo() override;

  /// The meta-class "VEKMatBagNLSInfo" (framework "VEKMatInterfaces", base
  /// the meta-class of VEKIOmbLifeCycleOwnerNLSInfo), retrieved when the
  /// library loads or on first use, and then cached.
  static VEKMetaClass* MetaObject();
  /// The class identifier held by the meta-class.
  static const IID& ClassId();
  /// "VEKMatBagNLSInfo", as the meta-class holds it.
  static const char* ClassName();
  /// Null: the class cannot be made by name, so a query through the
  /// interface dictionary makes nothing.
  static VEKBaseUnknown* CreateItself();
  /// The class's own allocator: the base object's.
  VEK_DECLARE_CLASS_STORAGE()
  /// Same as MetaObject().
  VEKMetaClass* GetMetaObject() const override;
  /// Same as ClassName().
  const char* IsA() const override;
  /// Non-zero for "VEKMatBagNLSInfo", "VEKIOmbLifeCycleOwnerNLSInfo" and
  /// "VEKBaseUnknown"; 0 otherwise and for null.
  int IsAKindOf(const char* iClassName) const override;

  /// The process-wide instance, made on the first call: every call gives
  /// the same object. No reference is added for the caller, who must not
  /// release it; the library owns it until it is unloaded. A call after the
  /// library's unload step released it (from an exit-time handler that was
  /// registered before the library was loaded) makes a fresh instance in
  /// the same way, which is then never released. When no memory is given
  /// for the instance, reports "AssertionFailed:m_data" through
  /// VEKFatalError and never returns normally; a first call that failed
  /// this way is tried afresh by the next.
  static VEKIOmbLifeCycleOwnerNLSInfo& GetInfo();

 private:
  friend struct VEKMatBagNLSInfoLoad;

  // Process-wide; used by the library only.
  VEKMATINTERFACES_NO_EXPORT static std::atomic<VEKMetaClass*> meta_object;
  // The instance GetInfo hands out; it holds the reference it was born with.
  VEKMATINTERFACES_NO_EXPORT static std::atomic<VEKMatBagNLSInfo*> m_data;
};

/// The creation function entered in the interface dictionary for
/// VEKIOmbLifeCycleOwnerNLSInfo: what ToCreateBOA gives for iOwner and
/// iOuter with this class's meta-class and CreateItself, which is null.
VEKMATINTERFACES_EXPORT IUnknown* CreateBOAVEKIOmbLifeCycleOwnerNLSInfoVEKMatBagNLSInfo(
    VEKBaseUnknown* iOwner, VEKBaseUnknown* iOuter);

#endif  // VEKMATINTERFACES_VEKMATBAGNLSINFO_H
