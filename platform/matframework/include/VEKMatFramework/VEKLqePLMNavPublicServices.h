/// @file
/// @class VEKLqePLMNavPublicServices
/// Knowledge-dictionary services: knowledge types by name. The dictionary is
/// filled through VEKMatFrameworkRegistration.h.
///
/// Threading: safe from several threads at once.
#ifndef VEKMATFRAMEWORK_VEKLQEPLMNAVPUBLICSERVICES_H
#define VEKMATFRAMEWORK_VEKLQEPLMNAVPUBLICSERVICES_H

#include <VEKMatFramework/VEKIType.h>
#include <VEKMatFramework/VEKMatFrameworkExport.h>
#include <VEKSystem/VEKString.h>

class VEKMATFRAMEWORK_EXPORT VEKLqePLMNavPublicServices {
 public:
  /// Fills oType with the knowledge type named iName: S_OK. For a name the
  /// dictionary does not know, leaves oType as it was and answers E_FAIL.
  static HRESULT RetrieveKnowledgeType(const VEKString& iName, VEKIType_var& oType);
};

#endif  // VEKMATFRAMEWORK_VEKLQEPLMNAVPUBLICSERVICES_H
