// The type-name constants: internal linkage (each source holds its own
// copies), the two equal-valued covering constants, the one 8-bit constant.
#include <type_traits>

#include <gtest/gtest.h>

#include <VEKMatInterfaces/VEKMatTypeNames.h>

// Defined in VEKMatTypeNamesOtherSource.cpp from its own copies.
const VEKUnicodeString* VEKOtherSourceRenderingDisc();
const VEKString* VEKOtherSourceMaterialName();

namespace {

TEST(VEKMatTypeNames, EverySourceHoldsItsOwnCopies) {
  EXPECT_NE(VEKOtherSourceRenderingDisc(), &VEKMatRepRenderingDisc);
  EXPECT_EQ(*VEKOtherSourceRenderingDisc(), VEKMatRepRenderingDisc);
  EXPECT_NE(VEKOtherSourceMaterialName(), &VEKMatMaterialName);
  EXPECT_EQ(*VEKOtherSourceMaterialName(), VEKMatMaterialName);
}

TEST(VEKMatTypeNames, CoveringConnectionIsDeclaredTwice) {
  EXPECT_EQ(VEKMatCnxCoveringDisc, VEKMatDecalCoveringCnxDisc);
  EXPECT_NE(&VEKMatCnxCoveringDisc, &VEKMatDecalCoveringCnxDisc);
  EXPECT_EQ(VEKMatDecalCoveringCnxDisc, "dsc_mat_cnx_Covering");
}

TEST(VEKMatTypeNames, OnlyTheMaterialNameIsEightBit) {
  static_assert(std::is_same<decltype(VEKMatMaterialName), const VEKString>::value,
                "the material name is 8-bit text");
  static_assert(std::is_same<decltype(VEKMatAppliedMaterialName), const VEKUnicodeString>::value,
                "the applied material name is Unicode text");
  EXPECT_EQ(VEKMatMaterialName, "Material");
  EXPECT_EQ(VEKMatAppliedMaterialName, "Applied Material");
}

}  // namespace
