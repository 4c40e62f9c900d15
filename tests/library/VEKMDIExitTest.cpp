// The registry after its table was destroyed at exit: the object is still
// there and answers as an empty registry. The check runs as an exit handler
// registered before the registry is built, so it runs after the registry's
// own exit-time destruction; a wrong answer fails the process.
#include <cstdio>
#include <cstdlib>

#include <gtest/gtest.h>

#include <VEKMatInterfaces/VEKMDI.h>

namespace {

void ExpectEmptyRegistryAtExit() {
  const VEKMDI& registry = VEKMDI::GetSingle();
  const bool empty =
      registry.Size() == 0 && registry.Type(1).IsEmpty() && registry.Disc(1).IsEmpty() &&
      registry.Nls(1).IsEmpty() && !registry.LqeType(1) && registry.IsCore(1) == 0 &&
      registry.Type2Index("Rendering") == 0 &&
      registry.Disc2Index("dsc_matref_rep_Rendering") == 0 &&
      registry.KweType2Index(VEKIType_var()) == 0 && registry.DomainInfo(1) == nullptr;
  if (!empty) {
    std::fputs("VEKMDI answered as a built registry after its table was destroyed\n", stderr);
    std::_Exit(EXIT_FAILURE);
  }
}

TEST(VEKMDIExit, AnswersAsEmptyAfterItsTableIsDestroyed) {
  ASSERT_EQ(std::atexit(&ExpectEmptyRegistryAtExit), 0);
  ASSERT_EQ(VEKMDI::GetSingle().Size(), 5);
}

}  // namespace
