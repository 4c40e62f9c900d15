/// @file
/// @class VEKIType
/// VEKIType: a knowledge type of the knowledge dictionary. Implementations
/// decide their own threading; the dictionary's own types are immutable and
/// safe to share between threads.
#ifndef VEKMATFRAMEWORK_VEKITYPE_H
#define VEKMATFRAMEWORK_VEKITYPE_H

#include <VEKMatFramework/VEKMatFrameworkExport.h>
#include <VEKSystem/VEKBaseUnknown.h>
#include <VEKSystem/VEKBaseUnknown_var.h>
#include <VEKSystem/VEKMetaClass.h>
#include <VEKSystem/VEKUnicodeString.h>

/// The interface identifier of VEKIType, for QueryInterface.
extern VEKMATFRAMEWORK_EXPORT const IID IID_VEKIType;

class VEKIType;
/// A handle on a VEKIType (see VEKTypedVar).
using VEKIType_var = VEKTypedVar<VEKIType>;

class VEKMATFRAMEWORK_EXPORT VEKIType : public VEKBaseUnknown {
  VEK_DECLARE_CLASS_OPERATIONS(VEKIType)
 public:
  /// The type's name in the knowledge dictionary.
  virtual VEKUnicodeString GetName() const = 0;
  /// The type this one specialises, or a null handle for a root type.
  virtual VEKIType_var GetSupertype() const = 0;
  /// Non-zero when this type is iType or one of its specialisations (false for
  /// a null handle).
  virtual unsigned char MatchesType(const VEKIType_var& iType) const = 0;
};

#endif  // VEKMATFRAMEWORK_VEKITYPE_H
