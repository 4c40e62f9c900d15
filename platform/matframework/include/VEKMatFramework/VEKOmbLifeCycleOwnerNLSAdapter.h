/// @file
/// @class VEKOmbLifeCycleOwnerNLSAdapter
/// VEKOmbLifeCycleOwnerNLSAdapter: the default implementation of
/// VEKIOmbLifeCycleOwnerNLSInfo that lifecycle owners derive from. Its answers
/// depend only on the object's class identity, so an instance may be used from
/// several threads at once.
#ifndef VEKMATFRAMEWORK_VEKOMBLIFECYCLEOWNERNLSADAPTER_H
#define VEKMATFRAMEWORK_VEKOMBLIFECYCLEOWNERNLSADAPTER_H

#include <VEKMatFramework/VEKIOmbLifeCycleOwnerNLSInfo.h>
#include <VEKMatFramework/VEKMatFrameworkExport.h>
#include <VEKSystem/VEKMetaClass.h>
#include <VEKSystem/VEKUnicodeString.h>

class VEKMATFRAMEWORK_EXPORT VEKOmbLifeCycleOwnerNLSAdapter : public VEKIOmbLifeCycleOwnerNLSInfo {
  VEK_DECLARE_CLASS_OPERATIONS(VEKOmbLifeCycleOwnerNLSAdapter)
 public:
  /// Born with one reference, owned by whoever made it.
  ///@{
  VEKOmbLifeCycleOwnerNLSAdapter() noexcept;
  ~VEKOmbLifeCycleOwnerNLSAdapter() override;
  ///@}

  /// The object's class name (IsA(), so a derived class gives its own) in
  /// oName: S_OK.
  HRESULT GetName(VEKUnicodeString& oName) override;
  /// The owner has no closure method by default: oMethod is emptied and the
  /// answer is E_NOTIMPL.
  HRESULT GetClosureMethod(VEKUnicodeString& oMethod) override;
};

#endif  // VEKMATFRAMEWORK_VEKOMBLIFECYCLEOWNERNLSADAPTER_H
