// A user of the installed package: makes platform objects through the public
// API of each layer, checks that the live-object count comes back to where it
// started, reads a text from the installed message catalogs and compares
// update tags. Exits 0 when all holds, else names what failed on stderr.
#include <cstdio>
#include <cstdlib>

#include <VEKMatFramework/VEKIType.h>
#include <VEKMatFramework/VEKMatFrameworkTestKit.h>
#include <VEKMatInterfaces/VEKMatUpdateTag.h>
#include <VEKSystem/VEKBaseUnknown.h>
#include <VEKSystem/VEKMsgCatalog.h>
#include <VEKSystem/VEKSystemTestKit.h>

namespace {

int Fail(const char* iWhat) {
  std::fprintf(stderr, "vek_consumer: %s\n", iWhat);
  return EXIT_FAILURE;
}

}  // namespace

int main() {
  const std::size_t before = VEKSystemTestKit::LiveObjectCount();

  VEKBaseUnknown* object = new VEKBaseUnknown;
  if (object == nullptr) return Fail("no base object was made");
  if (VEKSystemTestKit::LiveObjectCount() != before + 1) return Fail("base object not counted");
  void* type = nullptr;
  if (object->QueryInterface(IID_VEKIType, &type) != E_NOINTERFACE || type != nullptr)
    return Fail("a base object answered a knowledge-type query");
  object->Release();

  VEKIType* knowledgeType = VEKMatFrameworkTestKit::CreateKnowledgeType("ConsumerType");
  if (knowledgeType == nullptr) return Fail("no knowledge type was made");
  if (VEKSystemTestKit::LiveObjectCount() != before + 1) return Fail("knowledge type not counted");
  knowledgeType->Release();

  if (VEKSystemTestKit::LiveObjectCount() != before) return Fail("live objects left behind");

  if (setenv("VEK_MSGCATALOG_PATH", VEK_CONSUMER_CATALOG_DIR, 1) != 0)
    return Fail("cannot set VEK_MSGCATALOG_PATH");
  const VEKUnicodeString name = VEKMsgCatalog::BuildMessage("VEKMDI", "RenderingDomain", nullptr, 0,
                                                            VEKUnicodeString(), nullptr);
  if (name == VEKUnicodeString("RenderingDomain"))
    return Fail("the installed catalog VEKMDI was not read");

  if (VEKMatUpdateTag(42) != VEKMatUpdateTag(42) || VEKMatUpdateTag(1) == VEKMatUpdateTag(2))
    return Fail("update tags compare wrongly");
  return EXIT_SUCCESS;
}
