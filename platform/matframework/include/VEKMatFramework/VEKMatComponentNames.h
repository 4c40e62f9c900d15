/// @file
/// Names under which the material services are made: component names for
/// VEKInstantiateComponent and the late type of the palette services. Each
/// comment names the interface the service is asked for. Header-only constants
/// (each translation unit has its own copy); safe from any thread.
#ifndef VEKMATFRAMEWORK_VEKMATCOMPONENTNAMES_H
#define VEKMATFRAMEWORK_VEKMATCOMPONENTNAMES_H

// First: it stops a build with a standard older than C++17 at one sentence.
#include <VEKMatFramework/VEKMatFrameworkExport.h>

/// VEKIMatVisuServices.
constexpr const char kVEKMatVisuServices[] = "VEKMatVisuServices";
/// VEKIMaterialDomainServices.
constexpr const char kVEKMatDomainServices[] = "VEKMatDomainServices";
/// VEKIMatVisuRefreshManager.
constexpr const char kVEKMatVisuRefreshManager[] = "VEKMatVisuRefreshManager";
/// VEKIMatNavigationBridge.
constexpr const char kVEKMatNavigationBridge[] = "VEKMatNavigationBridge";
/// VEKIMatVisuManager.
constexpr const char kVEKMatVisuManager[] = "VEKMatVisuManager";
/// VEKIMaterialProtectedFactory, VEKIMaterialVectorFactory and
/// VEKIMaterialReferenceFactory: one component serves all three.
constexpr const char kVEKMRCFactory[] = "VEKMRCFactory";
/// VEKIMatImportFactory.
constexpr const char kVEKMRCImportFactory[] = "VEKMRCImportFactory";
/// VEKIMatFBDIFactory.
constexpr const char kVEKMatFBDIFactory[] = "VEKMatFBDIFactory";
/// VEKIMatMRUManager.
constexpr const char kVEKMatMRUManager[] = "VEKMatMRUManager";
/// VEKIDecalReferenceFactory.
constexpr const char kVEKDecalReferenceFactory[] = "VEKDecalReferenceFactory";
/// VEKIMatCnxUndoRedoServices.
constexpr const char kVEKMatCnxUndoRedoServices[] = "VEKMatCnxUndoRedoServices";
/// VEKIMatDecalCnxUndoRedoServices.
constexpr const char kVEKMatDecalCnxUndoRedoServices[] = "VEKMatDecalCnxUndoRedoServices";

/// Late type (not a component): a VEKObject of this type reaches the
/// implementation of VEKIMatPaletteServices through its interface query.
constexpr const char kVEKMatPaletteServices[] = "VEKMatPaletteServices";

#endif  // VEKMATFRAMEWORK_VEKMATCOMPONENTNAMES_H
