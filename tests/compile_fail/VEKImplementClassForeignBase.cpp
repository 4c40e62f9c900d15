// Must not compile: the class names a base it does not derive from, which
// would give it a meta-class chain (and so interfaces) it does not have.
#include <VEKSystem/VEKIAlias.h>
#include <VEKSystem/VEKMetaClass.h>
#include <VEKSystem/VEKObject.h>

class VEKForeignBaseProbe : public VEKObject {
  VEK_DECLARE_CLASS_OPERATIONS(VEKForeignBaseProbe)
 public:
  VEKForeignBaseProbe() : VEKObject("VEKForeignBaseProbe", nullptr) {}
};

VEK_IMPLEMENT_CLASS(VEKForeignBaseProbe, VEKIAlias, VEKClassKindImplementation, VEK_NULL_LATE_TYPE,
                    "VEKSystemTests")
