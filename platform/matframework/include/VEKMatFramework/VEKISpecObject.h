/// @file
/// @class VEKISpecObject
/// VEKISpecObject: a feature of the feature tree. Implementations decide
/// their own threading.
#ifndef VEKMATFRAMEWORK_VEKISPECOBJECT_H
#define VEKMATFRAMEWORK_VEKISPECOBJECT_H

#include <VEKMatFramework/VEKMatFrameworkExport.h>
#include <VEKSystem/VEKBaseUnknown.h>
#include <VEKSystem/VEKBaseUnknown_var.h>
#include <VEKSystem/VEKMetaClass.h>
#include <VEKSystem/VEKUnicodeString.h>

/// The interface identifier of VEKISpecObject, for QueryInterface.
extern VEKMATFRAMEWORK_EXPORT const IID IID_VEKISpecObject;

class VEKMATFRAMEWORK_EXPORT VEKISpecObject : public VEKBaseUnknown {
  VEK_DECLARE_CLASS_OPERATIONS(VEKISpecObject)
 public:
  /// The feature's name.
  virtual VEKUnicodeString GetFeatureName() const = 0;
};

/// A handle on a VEKISpecObject (see VEKTypedVar).
using VEKISpecObject_var = VEKTypedVar<VEKISpecObject>;

#endif  // VEKMATFRAMEWORK_VEKISPECOBJECT_H
