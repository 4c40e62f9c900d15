// Running out of memory while the registry is built: the failure leaves
// GetSingle as std::bad_alloc, and the next call builds the table again from
// the start. The "dsc_matref_rep_RDM_DAV" and "dsc_matref_rep_Zelvo" managers
// exist, so a complete build has seven rows; a manager that cannot be made,
// or that answers E_OUTOFMEMORY itself, is no memory, not a missing manager.
#include <atomic>
#include <memory>
#include <new>

#include <gtest/gtest.h>

#include <VEKMatInterfaces/VEKMDI.h>
#include <VEKSystem/VEKSystemRegistration.h>
#include <VEKSystem/VEKSystemTestKit.h>

#include "support/VEKRegistryFakes.h"

namespace {

// A manager that has no memory for its integration information the first
// time it is asked, and answers like the fake afterwards.
class FirstAnswerOutOfMemory : public VEKFakeDomainManager {
 public:
  FirstAnswerOutOfMemory(std::shared_ptr<VEKFakeManagerScript> iScript,
                         std::shared_ptr<std::atomic<int>> iCalls)
      : VEKFakeDomainManager(std::move(iScript)), _calls(std::move(iCalls)) {}

  using VEKFakeDomainManager::GetIntegrationInformation;
  HRESULT GetIntegrationInformation(VEKUnicodeString* oType, VEKUnicodeString* oAppFeature,
                                    VEKUnicodeString* oCatalog, VEKUnicodeString* oNlsKey,
                                    VEKUnicodeString* oNavIcon,
                                    VEKUnicodeString* oNavIcon32) override {
    if (_calls->fetch_add(1) == 0) return E_OUTOFMEMORY;
    return VEKFakeDomainManager::GetIntegrationInformation(oType, oAppFeature, oCatalog, oNlsKey,
                                                           oNavIcon, oNavIcon32);
  }

 private:
  const std::shared_ptr<std::atomic<int>> _calls;
};

TEST(VEKMDIOutOfMemory, AFailedBuildPropagatesAndIsRetried) {
  const VEKScopedFakeDomainManager zelvo("dsc_matref_rep_Zelvo_MaterialDomainManager");
  auto script = std::make_shared<VEKFakeManagerScript>();
  script->integration.type = "RDM";
  auto rdmCalls = std::make_shared<std::atomic<int>>(0);
  const VEKSystemRegistration::ScopedImplementation rdm(
      "dsc_matref_rep_RDM_DAV_MaterialDomainManager", IID_VEKIMaterialDomainInfo,
      [script, rdmCalls]() -> VEKBaseUnknown* {
        return new FirstAnswerOutOfMemory(script, rdmCalls);
      });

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
  EXPECT_EQ(rdmCalls->load(), 0);

  // The RDM manager answers E_OUTOFMEMORY: no row without its information.
  EXPECT_THROW(VEKMDI::GetSingle(), std::bad_alloc);
  EXPECT_EQ(rdmCalls->load(), 1);
  EXPECT_EQ(zelvo.Made(), 0);

  for (const unsigned failing : {4u, 5u}) failBuildAt(failing);
  EXPECT_EQ(zelvo.IntegrationCalls(), 0);
  EXPECT_EQ(rdmCalls->load(), 3);

  const VEKMDI& registry = VEKMDI::GetSingle();
  EXPECT_EQ(registry.Size(), 7);
  EXPECT_EQ(registry.Type(1), "Rendering");
  EXPECT_EQ(registry.Disc(6), "dsc_matref_rep_RDM_DAV");
  EXPECT_EQ(registry.Type(6), "RDM");
  EXPECT_EQ(registry.Disc(7), "dsc_matref_rep_Zelvo");
  EXPECT_EQ(zelvo.IntegrationCalls(), 1);
  EXPECT_EQ(rdmCalls->load(), 4);
  EXPECT_EQ(&registry, &VEKMDI::GetSingle());
}

}  // namespace
