#include <VEKMatFramework/VEKKnowledgeTypeListing.h>

#include "VEKKnowledgeDictionary.h"

std::vector<VEKKnowledgeTypeListing> VEKListKnowledgeTypes() {
  std::vector<VEKKnowledgeTypeListing> listing;
  // The types are asked for their names outside the dictionary's lock: a
  // type's code may be anyone's.
  std::vector<VEKIType_var> types;
  VEKKnowledgeDictionary::Get().ForEach([&](std::uint64_t iToken, const std::string& iName,
                                            const VEKIType_var& iType, bool iInForce) {
    listing.push_back({iToken, iName, std::string(), iInForce});
    types.push_back(iType);
  });
  for (std::size_t i = 0; i < listing.size(); ++i)
    if (types[i]) listing[i].typeName = types[i]->GetName().Text();
  return listing;
}
