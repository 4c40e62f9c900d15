#include "VEKFrameworkNames.h"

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

const char VEKFrameworkNames::kManagerSuffix[] = "_MaterialDomainManager";

const std::vector<VEKFrameworkNames::Service>& VEKFrameworkNames::Services() {
  static const std::vector<Service> services = {
      {kVEKMatVisuServices,
       false,
       {{"VEKIMatVisuServices", &IID_VEKIMatVisuServices, &VEKIMatVisuServices::MetaObject}}},
      {kVEKMatDomainServices,
       false,
       {{"VEKIMaterialDomainServices", &IID_VEKIMaterialDomainServices,
         &VEKIMaterialDomainServices::MetaObject}}},
      {kVEKMatVisuRefreshManager,
       false,
       {{"VEKIMatVisuRefreshManager", &IID_VEKIMatVisuRefreshManager,
         &VEKIMatVisuRefreshManager::MetaObject}}},
      {kVEKMatNavigationBridge,
       false,
       {{"VEKIMatNavigationBridge", &IID_VEKIMatNavigationBridge,
         &VEKIMatNavigationBridge::MetaObject}}},
      {kVEKMatVisuManager,
       false,
       {{"VEKIMatVisuManager", &IID_VEKIMatVisuManager, &VEKIMatVisuManager::MetaObject}}},
      {kVEKMRCFactory,
       false,
       {{"VEKIMaterialProtectedFactory", &IID_VEKIMaterialProtectedFactory,
         &VEKIMaterialProtectedFactory::MetaObject},
        {"VEKIMaterialVectorFactory", &IID_VEKIMaterialVectorFactory,
         &VEKIMaterialVectorFactory::MetaObject},
        {"VEKIMaterialReferenceFactory", &IID_VEKIMaterialReferenceFactory,
         &VEKIMaterialReferenceFactory::MetaObject}}},
      {kVEKMRCImportFactory,
       false,
       {{"VEKIMatImportFactory", &IID_VEKIMatImportFactory, &VEKIMatImportFactory::MetaObject}}},
      {kVEKMatFBDIFactory,
       false,
       {{"VEKIMatFBDIFactory", &IID_VEKIMatFBDIFactory, &VEKIMatFBDIFactory::MetaObject}}},
      {kVEKMatMRUManager,
       false,
       {{"VEKIMatMRUManager", &IID_VEKIMatMRUManager, &VEKIMatMRUManager::MetaObject}}},
      {kVEKDecalReferenceFactory,
       false,
       {{"VEKIDecalReferenceFactory", &IID_VEKIDecalReferenceFactory,
         &VEKIDecalReferenceFactory::MetaObject}}},
      {kVEKMatCnxUndoRedoServices,
       false,
       {{"VEKIMatCnxUndoRedoServices", &IID_VEKIMatCnxUndoRedoServices,
         &VEKIMatCnxUndoRedoServices::MetaObject}}},
      {kVEKMatDecalCnxUndoRedoServices,
       false,
       {{"VEKIMatDecalCnxUndoRedoServices", &IID_VEKIMatDecalCnxUndoRedoServices,
         &VEKIMatDecalCnxUndoRedoServices::MetaObject}}},
      {kVEKMatPaletteServices,
       true,
       {{"VEKIMatPaletteServices", &IID_VEKIMatPaletteServices,
         &VEKIMatPaletteServices::MetaObject}}},
  };
  return services;
}

const VEKFrameworkNames::Service* VEKFrameworkNames::FindService(const std::string& iName,
                                                                 bool iLateType) {
  for (const Service& service : Services())
    if (service.lateType == iLateType && iName == service.name) return &service;
  return nullptr;
}

const std::vector<std::string>& VEKFrameworkNames::ExtensionCandidates() {
  // As VEKMDI.h lists them; the registry asks for no other new discipline.
  static const std::vector<std::string> candidates = {
      "dsc_matref_rep_Sample",
      "dsc_matref_rep_RDM_DAV",
      "dsc_matref_rep_Zelvo",
  };
  return candidates;
}

std::string VEKFrameworkNames::CandidateList() {
  const std::vector<std::string>& candidates = ExtensionCandidates();
  std::string list;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    if (i > 0) list += i + 1 == candidates.size() ? " and " : ", ";
    list += "'" + candidates[i] + "'";
  }
  return list;
}
