/// @file
/// @class VEKIAlias
/// VEKIAlias: an object's display alias. Implementations decide their own
/// threading.
#ifndef VEKSYSTEM_VEKIALIAS_H
#define VEKSYSTEM_VEKIALIAS_H

#include <VEKSystem/VEKBaseUnknown.h>
#include <VEKSystem/VEKBaseUnknown_var.h>
#include <VEKSystem/VEKMetaClass.h>
#include <VEKSystem/VEKUnicodeString.h>

/// The interface identifier of VEKIAlias, for QueryInterface.
extern VEKSYSTEM_EXPORT const IID IID_VEKIAlias;

class VEKSYSTEM_EXPORT VEKIAlias : public VEKBaseUnknown {
  VEK_DECLARE_CLASS_OPERATIONS(VEKIAlias)
 public:
  /// The object's alias text.
  virtual VEKUnicodeString GetAliasText() const = 0;
};

/// A handle on a VEKIAlias (see VEKTypedVar).
using VEKIAlias_var = VEKTypedVar<VEKIAlias>;

#endif  // VEKSYSTEM_VEKIALIAS_H
