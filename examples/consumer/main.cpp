// A user of the installed package: makes platform objects through the public
// API of each layer, checks that the live-object count comes back to where it
// started, reads a text from the installed message catalogs and compares
// update tags and that the version headers agree with the package. Exits 0
// when all holds, else names what failed on stderr.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <VEKMatFramework/VEKIType.h>
#include <VEKMatFramework/VEKMatFrameworkRegistration.h>
#include <VEKMatFramework/VEKMatFrameworkVersion.h>
#include <VEKMatInterfaces/VEKMatInterfacesVersion.h>
#include <VEKMatInterfaces/VEKMatUpdateTag.h>
#include <VEKSystem/VEKBaseUnknown.h>
#include <VEKSystem/VEKMsgCatalog.h>
#include <VEKSystem/VEKSystemVersion.h>

// The consumer asks for no standard itself; the libraries' targets must give
// it the one their headers are written in.
#if __cplusplus < 201703L
#error "the VEK:: targets did not bring C++17 to their user"
#endif

#define VEK_CONSUMER_STR2(x) #x
#define VEK_CONSUMER_STR(x) VEK_CONSUMER_STR2(x)
static_assert(VEKSYSTEM_VERSION_MAJOR == VEKMATINTERFACES_VERSION_MAJOR &&
                  VEKSYSTEM_VERSION_MINOR == VEKMATINTERFACES_VERSION_MINOR &&
                  VEKSYSTEM_VERSION_PATCH == VEKMATINTERFACES_VERSION_PATCH &&
                  VEKMATFRAMEWORK_VERSION_MAJOR == VEKMATINTERFACES_VERSION_MAJOR &&
                  VEKMATFRAMEWORK_VERSION_MINOR == VEKMATINTERFACES_VERSION_MINOR &&
                  VEKMATFRAMEWORK_VERSION_PATCH == VEKMATINTERFACES_VERSION_PATCH,
              "the three libraries of one package carry one version");

namespace {

int Fail(const char* iWhat) {
  std::fprintf(stderr, "vek_consumer: %s\n", iWhat);
  return EXIT_FAILURE;
}

}  // namespace

int main() {
  const std::size_t before = VEKLiveObjectCount();

  VEKBaseUnknown* object = new VEKBaseUnknown;
  if (object == nullptr) return Fail("no base object was made");
  if (VEKLiveObjectCount() != before + 1) return Fail("base object not counted");
  void* type = nullptr;
  if (object->QueryInterface(IID_VEKIType, &type) != E_NOINTERFACE || type != nullptr)
    return Fail("a base object answered a knowledge-type query");
  object->Release();

  VEKIType* knowledgeType = VEKMatFrameworkRegistration::CreateKnowledgeType("ConsumerType");
  if (knowledgeType == nullptr) return Fail("no knowledge type was made");
  if (VEKLiveObjectCount() != before + 1) return Fail("knowledge type not counted");
  knowledgeType->Release();

  if (VEKLiveObjectCount() != before) return Fail("live objects left behind");

  if (setenv("VEK_MSGCATALOG_PATH", VEK_CONSUMER_CATALOG_DIR, 1) != 0)
    return Fail("cannot set VEK_MSGCATALOG_PATH");
  const VEKUnicodeString name = VEKMsgCatalog::BuildMessage("VEKMDI", "RenderingDomain", nullptr, 0,
                                                            VEKUnicodeString(), nullptr);
  if (name == VEKUnicodeString("RenderingDomain"))
    return Fail("the installed catalog VEKMDI was not read");

  const char* const versions[] = {VEKSYSTEM_VERSION_STRING, VEKMATFRAMEWORK_VERSION_STRING,
                                  VEKMATINTERFACES_VERSION_STRING};
  const char* const numbers = VEK_CONSUMER_STR(VEKMATINTERFACES_VERSION_MAJOR) "." VEK_CONSUMER_STR(
      VEKMATINTERFACES_VERSION_MINOR) "." VEK_CONSUMER_STR(VEKMATINTERFACES_VERSION_PATCH);
  for (const char* version : versions) {
    if (std::strcmp(version, VEK_CONSUMER_VERSION) != 0)
      return Fail("a version header disagrees with the package version");
  }
  if (std::strcmp(numbers, VEK_CONSUMER_VERSION) != 0)
    return Fail("the version numbers disagree with the version string");

  if (VEKMatUpdateTag(42) != VEKMatUpdateTag(42) || VEKMatUpdateTag(1) == VEKMatUpdateTag(2))
    return Fail("update tags compare wrongly");
  return EXIT_SUCCESS;
}
