/*
 * Answers type requests by name from the knowledge dictionary.
 */
#include <VEKMatFramework/VEKLqePLMNavPublicServices.h>

#include "VEKKnowledgeDictionary.h"

HRESULT VEKLqePLMNavPublicServices::RetrieveKnowledgeType(const VEKString& iName,
                                                          VEKIType_var& oType) {
  VEKIType_var found = VEKKnowledgeDictionary::Get().Retrieve(iName.Text());
  // oType keeps its earlier value on failure; it is assigned only on success.
  if (!found) return E_FAIL;
  oType = found;
  return S_OK;
}
