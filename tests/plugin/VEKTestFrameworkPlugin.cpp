// A plugin of the materials framework that the unload test loads and unloads:
// at load it names a knowledge type and installs a typing answer, at unload
// it takes both back, so that the framework's tables fill and empty again.
#include <VEKMatFramework/VEKIType.h>
#include <VEKMatFramework/VEKMatFrameworkRegistration.h>
#include <VEKMatFramework/VEKMatFrameworkTestKit.h>

namespace kit = VEKMatFrameworkTestKit;
namespace reg = VEKMatFrameworkRegistration;

namespace {

kit::TypingAnswer RenderingAnswer(VEKIType* iType) {
  kit::TypingAnswer answer;
  answer.result = S_OK;
  answer.type = iType;
  return answer;
}

// The type made at load, held by the registrations below.
const VEKIType_var gType(reg::CreateKnowledgeType("VEKTestFrameworkPlugin_Type"), VEKAdoptRef);
const reg::ScopedKnowledgeType gName("VEKTestFrameworkPlugin_Type", gType.Get());
const kit::ScopedTypingAnswer gAnswer(kit::TypingFunction::GetDomainRenderingType,
                                      RenderingAnswer(gType.Get()));

}  // namespace
