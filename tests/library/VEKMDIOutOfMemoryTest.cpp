// Running out of memory while the registry is built: the failure leaves
// GetSingle as std::bad_alloc, and the next call builds the table again from
// the start. The "dsc_matref_rep_RDM_DAV" and "dsc_matref_rep_Zelvo" managers
// exist, so a complete build has seven rows; a manager that cannot be made is
// no memory, not a missing manager. What a manager answers is its own affair:
// one that answers E_OUTOFMEMORY still gets its row, with what it wrote.
#include <new>

#include <gtest/gtest.h>

#include <VEKMatInterfaces/VEKMDI.h>
#include <VEKSystem/VEKSystemTestKit.h>

#include "support/VEKRegistryFakes.h"

namespace {

TEST(VEKMDIOutOfMemory, AFailedBuildPropagatesAndIsRetried) {
  const VEKScopedFakeDomainManager zelvo("dsc_matref_rep_Zelvo_MaterialDomainManager");
  VEKFakeIntegration rdmAnswer;
  rdmAnswer.result = E_OUTOFMEMORY;
  rdmAnswer.type = "RDM";
  const VEKScopedFakeDomainManager rdm("dsc_matref_rep_RDM_DAV_MaterialDomainManager", rdmAnswer);

  // The build's base-object allocations: the named object of each candidate,
  // followed by its manager when it has one: Sample's object (1), RDM's
  // object and manager (2, 3), Zelvo's object and manager (4, 5).
  const auto failBuildAt = [](unsigned iFailing) {
    SCOPED_TRACE(iFailing);
    VEKSystemTestKit::FailNthAllocation(iFailing);
    EXPECT_THROW(VEKMDI::GetSingle(), std::bad_alloc);
    VEKSystemTestKit::FailNthAllocation(0);
  };
  for (const unsigned failing : {1u, 2u, 3u}) failBuildAt(failing);
  EXPECT_EQ(rdm.IntegrationCalls(), 0);
  // The RDM manager's E_OUTOFMEMORY does not fail these builds: Zelvo's
  // allocations do.
  for (const unsigned failing : {4u, 5u}) failBuildAt(failing);
  EXPECT_EQ(zelvo.IntegrationCalls(), 0);
  EXPECT_EQ(rdm.IntegrationCalls(), 2);

  const VEKMDI& registry = VEKMDI::GetSingle();
  EXPECT_EQ(registry.Size(), 7);
  EXPECT_EQ(registry.Type(1), "Rendering");
  EXPECT_EQ(registry.Disc(6), "dsc_matref_rep_RDM_DAV");
  EXPECT_EQ(registry.Type(6), "RDM");
  EXPECT_EQ(registry.AppFeature(6), "");
  EXPECT_EQ(registry.IsKTA(6), 1);
  EXPECT_EQ(registry.Disc(7), "dsc_matref_rep_Zelvo");
  EXPECT_EQ(zelvo.IntegrationCalls(), 1);
  EXPECT_EQ(rdm.IntegrationCalls(), 3);
  EXPECT_EQ(&registry, &VEKMDI::GetSingle());
}

}  // namespace
