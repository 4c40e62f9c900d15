/// @file
/// VEKAppMatRemoveNotif: the notification that tells that an applied material was removed. It adds
/// nothing to VEKAppliedMatNotif but its class name and meta-class.
///
/// Threading: as VEKAppliedMatNotif; the class operations may be called from
/// any thread at once, also the very first time.
#ifndef VEKMATINTERFACES_VEKAPPMATREMOVENOTIF_H
#define VEKMATINTERFACES_VEKAPPMATREMOVENOTIF_H

#include <atomic>

#include <VEKMatInterfaces/VEKAppliedMatNotif.h>
#include <VEKMatInterfaces/VEKMatInterfacesExport.h>
#include <VEKSystem/VEKMetaClass.h>

/// The notification that tells that an applied material was removed.
class VEKMATINTERFACES_EXPORT VEKAppMatRemoveNotif : public VEKAppliedMatNotif {
 public:
  /// An empty notification: type 0, no support, no context.
  VEKAppMatRemoveNotif();
  /// A copy of iOther, as VEKAppliedMatNotif copies.
  VEKAppMatRemoveNotif(const VEKAppMatRemoveNotif& iOther);
  /// Takes over iOther's type, support and context, as VEKAppliedMatNotif
  /// assigns (self-assignment keeps all three). Gives this notification.
  VEKAppMatRemoveNotif& operator=(const VEKAppMatRemoveNotif& iOther);
  /// Releases each weak reference held.
  ~VEKAppMatRemoveNotif() override;

  /// The meta-class "VEKAppMatRemoveNotif" (framework "VEKMatInterfaces", base
  /// VEKAppliedMatNotif, which it retrieves first if needed), retrieved on
  /// first use and then cached.
  static VEKMetaClass* MetaObject();
  /// The class identifier held by the meta-class.
  static const IID& ClassId();
  /// "VEKAppMatRemoveNotif", as the meta-class holds it.
  static const char* ClassName();
  /// Null: the class cannot be made by name.
  static VEKBaseUnknown* CreateItself();
  /// The class's own allocator: the base object's.
  VEK_DECLARE_CLASS_STORAGE()
  /// Same as MetaObject().
  VEKMetaClass* GetMetaObject() const override;
  /// Same as ClassName().
  const char* IsA() const override;
  /// Non-zero for "VEKAppMatRemoveNotif", "VEKAppliedMatNotif" and the names of
  /// their bases; 0 otherwise and for null.
  int IsAKindOf(const char* iClassName) const override;

 private:
  // Process-wide; used by the library only.
  VEKMATINTERFACES_NO_EXPORT static std::atomic<VEKMetaClass*> meta_object;
};

#endif  // VEKMATINTERFACES_VEKAPPMATREMOVENOTIF_H
