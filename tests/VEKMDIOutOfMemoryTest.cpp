// Running out of memory while the registry is built: the failure leaves
// GetSingle as std::bad_alloc, and the next call builds the table again from
// the start. The "dsc_matref_rep_Zelvo" manager exists, so a complete build
// has six rows.
#include <new>

#include <gtest/gtest.h>

#include <VEKMatInterfaces/VEKMDI.h>
#include <VEKSystem/VEKSystemTestKit.h>

#include "support/VEKRegistryFakes.h"

namespace {

TEST(VEKMDIOutOfMemory, AFailedBuildPropagatesAndIsRetried) {
  const VEKScopedFakeDomainManager zelvo("dsc_matref_rep_Zelvo_MaterialDomainManager");

  // The build's base-object allocations are the named objects of the three
  // candidates, in order: the first, then the last, after the built-in rows
  // were appended.
  for (const unsigned failing : {1u, 3u}) {
    SCOPED_TRACE(failing);
    VEKSystemTestKit::FailNthAllocation(failing);
    EXPECT_THROW(VEKMDI::GetSingle(), std::bad_alloc);
  }
  VEKSystemTestKit::FailNthAllocation(0);
  EXPECT_EQ(zelvo.Made(), 0);

  const VEKMDI& registry = VEKMDI::GetSingle();
  EXPECT_EQ(registry.Size(), 6);
  EXPECT_EQ(registry.Type(1), "Rendering");
  EXPECT_EQ(registry.Disc(6), "dsc_matref_rep_Zelvo");
  EXPECT_EQ(zelvo.IntegrationCalls(), 1);
  EXPECT_EQ(&registry, &VEKMDI::GetSingle());
}

}  // namespace
