// Internal: the one table of the framework's material services: under which
// component name or late type each is made, and which interface it is
// asked for. The facades (VEKMaterialProtectedTools, VEKMaterialTools) make
// their services from these rows, and the inspector lists (`vekmat
// services`) and checks (`vekmat check`) plugins against the same rows. A
// service asked for several interfaces has a row for each, one after the
// other.
//
// Not exported: a header of constants over the framework's exported
// interface identifiers. The rows have internal linkage, as the names of
// VEKMatComponentNames.h they point at do: each translation unit holds its
// own.
//
// Threading: constants; safe from any thread.
#ifndef VEKMATFRAMEWORK_INTERNAL_VEKMATSERVICETABLE_H
#define VEKMATFRAMEWORK_INTERNAL_VEKMATSERVICETABLE_H

#include <VEKMatFramework/VEKIDecalReferenceFactory.h>
#include <VEKMatFramework/VEKIMatCnxUndoRedoServices.h>
#include <VEKMatFramework/VEKIMatDecalCnxUndoRedoServices.h>
#include <VEKMatFramework/VEKIMatFBDIFactory.h>
#include <VEKMatFramework/VEKIMatImportFactory.h>
#include <VEKMatFramework/VEKIMatMRUManager.h>
#include <VEKMatFramework/VEKIMatNavigationBridge.h>
#include <VEKMatFramework/VEKIMatPaletteServices.h>
#include <VEKMatFramework/VEKIMatVisuManager.h>
#include <VEKMatFramework/VEKIMatVisuRefreshManager.h>
#include <VEKMatFramework/VEKIMatVisuServices.h>
#include <VEKMatFramework/VEKIMaterialDomainServices.h>
#include <VEKMatFramework/VEKIMaterialProtectedFactory.h>
#include <VEKMatFramework/VEKIMaterialReferenceFactory.h>
#include <VEKMatFramework/VEKIMaterialVectorFactory.h>
#include <VEKMatFramework/VEKMatComponentNames.h>

class VEKMetaClass;

/// One interface a material service is asked for.
struct VEKMatServiceUse {
  const char* service;  ///< the component name, or the late type
  bool lateType;        ///< whether service is a late type
  const char* interfaceName;
  const IID* iid;
  /// Declares the interface's class, so that listings can name it.
  VEKMetaClass* (*metaObject)();
};

/// A row tied to its interface's class I, so that what is made from it is
/// an I and nothing else.
template <class I>
struct VEKMatTypedServiceUse {
  VEKMatServiceUse use;
};

// A row for the interface I of the service named iService.
#define VEK_MAT_SERVICE_USE(I, iService, iLateType)       \
  VEKMatTypedServiceUse<I> {                              \
    { iService, iLateType, #I, &IID_##I, &I::MetaObject } \
  }

namespace VEKMatServiceTable {

static constexpr auto kVisuServices =
    VEK_MAT_SERVICE_USE(VEKIMatVisuServices, kVEKMatVisuServices, false);
static constexpr auto kDomainServices =
    VEK_MAT_SERVICE_USE(VEKIMaterialDomainServices, kVEKMatDomainServices, false);
static constexpr auto kVisuRefreshManager =
    VEK_MAT_SERVICE_USE(VEKIMatVisuRefreshManager, kVEKMatVisuRefreshManager, false);
static constexpr auto kNavigationBridge =
    VEK_MAT_SERVICE_USE(VEKIMatNavigationBridge, kVEKMatNavigationBridge, false);
static constexpr auto kVisuManager =
    VEK_MAT_SERVICE_USE(VEKIMatVisuManager, kVEKMatVisuManager, false);
static constexpr auto kProtectedFactory =
    VEK_MAT_SERVICE_USE(VEKIMaterialProtectedFactory, kVEKMRCFactory, false);
static constexpr auto kVectorFactory =
    VEK_MAT_SERVICE_USE(VEKIMaterialVectorFactory, kVEKMRCFactory, false);
static constexpr auto kReferenceFactory =
    VEK_MAT_SERVICE_USE(VEKIMaterialReferenceFactory, kVEKMRCFactory, false);
static constexpr auto kImportFactory =
    VEK_MAT_SERVICE_USE(VEKIMatImportFactory, kVEKMRCImportFactory, false);
static constexpr auto kFBDIFactory =
    VEK_MAT_SERVICE_USE(VEKIMatFBDIFactory, kVEKMatFBDIFactory, false);
static constexpr auto kMRUManager =
    VEK_MAT_SERVICE_USE(VEKIMatMRUManager, kVEKMatMRUManager, false);
static constexpr auto kDecalReferenceFactory =
    VEK_MAT_SERVICE_USE(VEKIDecalReferenceFactory, kVEKDecalReferenceFactory, false);
static constexpr auto kCnxUndoRedoServices =
    VEK_MAT_SERVICE_USE(VEKIMatCnxUndoRedoServices, kVEKMatCnxUndoRedoServices, false);
static constexpr auto kDecalCnxUndoRedoServices =
    VEK_MAT_SERVICE_USE(VEKIMatDecalCnxUndoRedoServices, kVEKMatDecalCnxUndoRedoServices, false);
static constexpr auto kPaletteServices =
    VEK_MAT_SERVICE_USE(VEKIMatPaletteServices, kVEKMatPaletteServices, true);

/// Every row, in the order of VEKMatComponentNames.h.
static constexpr const VEKMatServiceUse* kAll[] = {
    &kVisuServices.use,        &kDomainServices.use,
    &kVisuRefreshManager.use,  &kNavigationBridge.use,
    &kVisuManager.use,         &kProtectedFactory.use,
    &kVectorFactory.use,       &kReferenceFactory.use,
    &kImportFactory.use,       &kFBDIFactory.use,
    &kMRUManager.use,          &kDecalReferenceFactory.use,
    &kCnxUndoRedoServices.use, &kDecalCnxUndoRedoServices.use,
    &kPaletteServices.use,
};

}  // namespace VEKMatServiceTable

#undef VEK_MAT_SERVICE_USE

#endif  // VEKMATFRAMEWORK_INTERNAL_VEKMATSERVICETABLE_H
