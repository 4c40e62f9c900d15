// A user's test built against the test kit of the installed package: counts
// live objects of one class, makes an allocation fail softly and installs a
// typing answer. Exits 0 when all holds, else names what failed on stderr.
#include <cstdio>
#include <cstdlib>

#include <VEKMatFramework/VEKIMatTypingServices.h>
#include <VEKMatFramework/VEKMatFrameworkRegistration.h>
#include <VEKMatFramework/VEKMatFrameworkTestKit.h>
#include <VEKSystem/VEKBaseUnknown.h>
#include <VEKSystem/VEKSystemTestKit.h>

namespace {

int Fail(const char* iWhat) {
  std::fprintf(stderr, "vek_consumer_testkit: %s\n", iWhat);
  return EXIT_FAILURE;
}

}  // namespace

int main() {
  const std::size_t before = VEKSystemTestKit::LiveObjectCount("VEKBaseUnknown");
  VEKBaseUnknown* object = new VEKBaseUnknown;
  if (object == nullptr) return Fail("no base object was made");
  if (VEKSystemTestKit::LiveObjectCount("VEKBaseUnknown") != before + 1)
    return Fail("the base object was not counted under its class");
  object->Release();
  if (VEKSystemTestKit::LiveObjectCount("VEKBaseUnknown") != before)
    return Fail("the base object is still counted");

  VEKSystemTestKit::FailNthAllocation(1);
  VEKBaseUnknown* refused = new VEKBaseUnknown;
  if (refused != nullptr) {
    refused->Release();
    return Fail("the failed allocation gave an object");
  }

  VEKIType_var rendering(VEKMatFrameworkRegistration::CreateKnowledgeType("Rendering"),
                         VEKAdoptRef);
  VEKMatFrameworkTestKit::TypingAnswer answer;
  answer.result = S_OK;
  answer.type = rendering;
  const VEKMatFrameworkTestKit::ScopedTypingAnswer installed(
      VEKMatFrameworkTestKit::TypingFunction::GetDomainRenderingType, answer);
  VEKIType_var given;
  if (VEKIMatTypingServices::GetDomainRenderingType(given) != S_OK || given != rendering)
    return Fail("the typing service did not give the installed answer");
  return EXIT_SUCCESS;
}
