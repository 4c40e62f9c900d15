// VEKMatUpdateTag: equality over all 64 bits and assignment.
#include <cstdint>
#include <limits>
#include <utility>

#include <gtest/gtest.h>

#include <VEKMatInterfaces/VEKMatUpdateTag.h>

namespace {

constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();

}  // namespace

// Both operators run in both operand orders, so neither can look at part of the number. Cutting to
// 32 bits would make 0x0000000100000005 and 0x5 equal, as both keep the low word 5; the row
// expects them to differ.
TEST(VEKMatUpdateTagTest, EqualityComparesAll64Bits) {
  struct Case {
    const char* label;
    std::uint64_t left;
    std::uint64_t right;
    bool equal;
  };
  const Case cases[] = {
      {"zero and zero", 0, 0, true},
      {"max and max", kMax, kMax, true},
      {"zero and max", 0, kMax, false},
      {"lowest bit", kMax, kMax - 1, false},
      {"highest bit", std::uint64_t{1} << 63, 0, false},
      {"bit 32", std::uint64_t{1} << 32, 0, false},
      {"same low word, other high word", 0x0000000100000005u, 0x5u, false},
      {"same high word, other low word", 0xABCD000000000000u, 0xABCD000000000001u, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const VEKMatUpdateTag left(c.left);
    const VEKMatUpdateTag right(c.right);
    EXPECT_EQ(left == right, c.equal);
    EXPECT_EQ(right == left, c.equal);
    EXPECT_EQ(left != right, !c.equal);
    EXPECT_EQ(right != left, !c.equal);
  }
}

TEST(VEKMatUpdateTagTest, AssignmentCopiesTheNumber) {
  VEKMatUpdateTag target(0);
  const VEKMatUpdateTag source(kMax);
  // Keeping the result as a reference lets its address be compared with the target's, which shows
  // that the operator returns the target itself and not a copy.
  VEKMatUpdateTag& copied = (target = source);
  EXPECT_EQ(&copied, &target);
  EXPECT_TRUE(target == VEKMatUpdateTag(kMax));
  EXPECT_TRUE(source == VEKMatUpdateTag(kMax));

  // The target still holds kMax from the copy above. A different number, bit 63 alone, is needed
  // here: with kMax again, a move that wrote nothing would pass.
  VEKMatUpdateTag moveSource(std::uint64_t{1} << 63);
  VEKMatUpdateTag& moved = (target = std::move(moveSource));
  EXPECT_EQ(&moved, &target);
  EXPECT_TRUE(target == VEKMatUpdateTag(std::uint64_t{1} << 63));
  EXPECT_TRUE(moveSource == target) << "a move must leave the source unchanged";

  const VEKMatUpdateTag constructed(target);
  EXPECT_TRUE(constructed == target);
}
