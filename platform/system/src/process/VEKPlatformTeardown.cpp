// The platform library's last act as it leaves (unload or process exit): its
// tables go. This object is built during the library's own initialisation,
// before any library that depends on it, so its destructor runs after all of
// theirs and after every static object built lazily later.
#include "catalogs/VEKCatalogTextTable.h"
#include "lifetime/VEKModulePin.h"
#include "notifications/VEKSubscriptionTable.h"
#include "object/VEKBaseObjectMemory.h"
#include "object/VEKLateTypeName.h"
#include "object/VEKMetaClasses.h"
#include "registry/VEKComponentTable.h"
#include "registry/VEKDictionaryDeclarationLog.h"
#include "registry/VEKImplementationTable.h"

namespace {

struct VEKPlatformTeardown {
  VEKPlatformTeardown() noexcept = default;
  ~VEKPlatformTeardown() {
    VEKLeaveImplementationTables();
    VEKLeaveComponentTables();
    VEKLeaveMetaClassTable();
    VEKLeaveLateTypeNames();
    VEKLeaveDictionaryDeclarations();
    VEKLeaveCatalogTables();
    VEKLeaveSubscriptionTable();
    VEKLeaveModuleTable();
    VEKFreeKeptBlocks();
  }
  VEKPlatformTeardown(const VEKPlatformTeardown&) = delete;
  VEKPlatformTeardown& operator=(const VEKPlatformTeardown&) = delete;
};

const VEKPlatformTeardown gTeardown;

}  // namespace
