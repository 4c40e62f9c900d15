/// @file
/// @class VEKILqeObject
/// VEKILqeObject: an object known to the knowledge dictionary. Implementations
/// decide their own threading.
#ifndef VEKMATFRAMEWORK_VEKILQEOBJECT_H
#define VEKMATFRAMEWORK_VEKILQEOBJECT_H

#include <VEKMatFramework/VEKIType.h>
#include <VEKMatFramework/VEKMatFrameworkExport.h>
#include <VEKSystem/VEKBaseUnknown.h>
#include <VEKSystem/VEKBaseUnknown_var.h>
#include <VEKSystem/VEKMetaClass.h>

/// The interface identifier of VEKILqeObject, for QueryInterface.
extern VEKMATFRAMEWORK_EXPORT const IID IID_VEKILqeObject;

class VEKMATFRAMEWORK_EXPORT VEKILqeObject : public VEKBaseUnknown {
  VEK_DECLARE_CLASS_OPERATIONS(VEKILqeObject)
 public:
  /// The object's knowledge type; a null handle when it has none.
  virtual VEKIType_var GetKnowledgeType() const = 0;
};

/// A handle on a VEKILqeObject (see VEKTypedVar).
using VEKILqeObject_var = VEKTypedVar<VEKILqeObject>;

#endif  // VEKMATFRAMEWORK_VEKILQEOBJECT_H
