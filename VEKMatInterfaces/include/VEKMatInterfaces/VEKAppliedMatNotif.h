/// @file
/// VEKAppliedMatNotif: the base of the notifications that describe a material
/// application (added, changed, removed). A notification carries the kind of
/// application, the support (an object offering VEKIMatNewMaterialSupport)
/// and the context (an object offering VEKIPLMProducts). Support and context
/// are held through weak references on their implementing objects, so a
/// notification never keeps them alive and reports their absence once they
/// are gone. Callers create, fill and send notifications; the library only
/// defines them.
///
/// Threading: a notification is an ordinary value filled by one thread and
/// then read; concurrent calls on one notification need the caller's own
/// synchronisation. The class operations (MetaObject and those reading it)
/// may be called from any thread at once, also the very first time.
#ifndef VEKMATINTERFACES_VEKAPPLIEDMATNOTIF_H
#define VEKMATINTERFACES_VEKAPPLIEDMATNOTIF_H

#include <atomic>

#include <VEKMatFramework/VEKIMatNewMaterialSupport.h>
#include <VEKMatFramework/VEKIPLMProducts.h>
#include <VEKMatFramework/VEKMatAppliedType.h>
#include <VEKMatInterfaces/VEKMatInterfacesExport.h>
#include <VEKSystem/VEKMetaClass.h>
#include <VEKSystem/VEKNotification.h>
#include <VEKSystem/VEKSysWeakRef.h>

/// The notification of a material application: its kind, support and
/// context. Base of VEKAppMatAddNotif, VEKAppMatChangeNotif and
/// VEKAppMatRemoveNotif.
class VEKMATINTERFACES_EXPORT VEKAppliedMatNotif : public VEKNotification {
 public:
  /// An empty notification: type 0, no support, no context. The
  /// notification base is built with 0.
  VEKAppliedMatNotif();
  /// A notification of the same type, support and context as iOther. Each
  /// support or context of iOther that is still there gets a new weak
  /// reference of this notification's own; one that is gone is not copied.
  /// Throws std::bad_alloc, keeping nothing, when no memory is given for a
  /// weak reference.
  VEKAppliedMatNotif(const VEKAppliedMatNotif& iOther);
  /// Takes over iOther's type, support and context as the copy constructor
  /// does. Both new weak references are made before this notification's own
  /// are released, so assigning a notification to itself keeps all three.
  /// Gives this notification. Throws std::bad_alloc, with this notification
  /// unchanged, when no memory is given for a weak reference.
  VEKAppliedMatNotif& operator=(const VEKAppliedMatNotif& iOther);
  /// Releases each weak reference held.
  ~VEKAppliedMatNotif() override;

  /// The meta-class "VEKAppliedMatNotif" (framework "VEKMatInterfaces",
  /// base VEKNotification), retrieved on first use and then cached.
  static VEKMetaClass* MetaObject();
  /// The class identifier held by the meta-class.
  static const IID& ClassId();
  /// "VEKAppliedMatNotif", as the meta-class holds it.
  static const char* ClassName();
  /// Null: the class cannot be made by name.
  static VEKBaseUnknown* CreateItself();
  /// The class's own allocator: the base object's.
  VEK_DECLARE_CLASS_STORAGE()
  /// Same as MetaObject().
  VEKMetaClass* GetMetaObject() const override;
  /// Same as ClassName().
  const char* IsA() const override;
  /// Non-zero when iClassName is "VEKAppliedMatNotif" or the name of one of
  /// its bases; 0 otherwise and for null.
  int IsAKindOf(const char* iClassName) const override;

  /// Stores iType, whatever its value: S_OK.
  HRESULT SetType(VEKMatAppliedType iType);
  /// The stored type (0 until set) in oType: S_OK.
  HRESULT GetType(VEKMatAppliedType& oType);

  /// Holds a weak reference on iSupport's implementing object, releasing the
  /// one held before: S_OK. E_INVALIDARG for null and E_FAIL when iSupport
  /// has no implementing object, both leaving the notification unchanged,
  /// as does E_OUTOFMEMORY when no weak reference can be made. No reference
  /// on iSupport is kept.
  HRESULT SetSupport(VEKIMatNewMaterialSupport* iSupport);
  /// The support's VEKIMatNewMaterialSupport with one reference for the
  /// caller in oSupport: the result of querying the support for it. E_FAIL
  /// with oSupport null when no support is stored, it is gone or it stands
  /// for nothing (IsNull 1). When the support lacks the interface, the
  /// query's failure result, with oSupport as the query left it;
  /// E_OUTOFMEMORY with oSupport null when the query ran out of memory, even
  /// by throwing std::bad_alloc. No reference on the support is kept.
  HRESULT GetSupport(VEKIMatNewMaterialSupport*& oSupport);
  /// As SetSupport, for the context.
  HRESULT SetContext(VEKIPLMProducts* iContext);
  /// As GetSupport, for the context and its VEKIPLMProducts.
  HRESULT GetContext(VEKIPLMProducts*& oContext);

 private:
  // Resolves iRef: the component with one reference in oComponent and S_OK,
  // or null and E_FAIL when nothing is stored, the component is gone or it
  // answers IsNull with 1 (then its reference is dropped again).
  HRESULT GetWR(VEKBaseUnknown*& oComponent, VEKSysWeakRef*& iRef) const;
  // Replaces ioRef by a new weak reference on iComponent (no GetImpl step).
  // E_FAIL for a null component; E_OUTOFMEMORY, ioRef unchanged, when no
  // weak reference can be made.
  HRESULT SetWR(VEKBaseUnknown* iComponent, VEKSysWeakRef*& ioRef);
  // Stores in ioRef (null on entry) a weak reference on what iSource
  // resolves to, or nothing when it resolves to nothing: S_OK. E_OUTOFMEMORY,
  // ioRef still null, when the weak reference cannot be made.
  VEKMATINTERFACES_NO_EXPORT HRESULT CopyWR(VEKSysWeakRef* iSource, VEKSysWeakRef*& ioRef);
  // Resolves iRef and queries the component for iIID into oInterface.
  VEKMATINTERFACES_NO_EXPORT HRESULT QueryStored(VEKSysWeakRef*& iRef, const IID& iIID, void*& oInterface) const;

  // Process-wide; used by the library only.
  VEKMATINTERFACES_NO_EXPORT static std::atomic<VEKMetaClass*> meta_object;

  VEKMatAppliedType _type;
  VEKSysWeakRef* _supportWR;
  VEKSysWeakRef* _contextWR;
};

#endif  // VEKMATINTERFACES_VEKAPPLIEDMATNOTIF_H
