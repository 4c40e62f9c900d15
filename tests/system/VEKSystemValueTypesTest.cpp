// Value types of the platform: Unicode strings and the 1-based lists.
#include <cstddef>
#include <initializer_list>
#include <string>

#include <gtest/gtest.h>

#include <VEKSystem/VEKError.h>
#include <VEKSystem/VEKListValVEKUnicodeString.h>
#include <VEKSystem/VEKRawCollint.h>
#include <VEKSystem/VEKUnicodeString.h>

namespace {

// Pins down how the Unicode string compares, joins and measures text, and how two lists whose
// positions start at 1 search, remove, copy and reject bad positions. Several tests walk a table
// or a small set of inputs under SCOPED_TRACE, so a failing input names itself while the others
// still run. Sign reduces a comparison result to -1, 0 or 1, because the tests rely on its sign
// and not on its size. ListOf builds the string lists that the list tests start from and compare
// against.
int Sign(int iValue) { return (iValue > 0) - (iValue < 0); }

TEST(VEKSystemUnicodeString, SortCompareOrdersByCodePoint) {
  const struct {
    const char* left;
    const char* right;
    int sign;
  } kCases[] = {
      {"a", "b", -1},
      {"b", "a", 1},
      {"same", "same", 0},
      {"", "a", -1},
      {"ab", "abc", -1},                         // a prefix sorts first
      {"Z", "a", -1},                            // no case folding
      {"z", "\xC3\xA9", -1},                     // U+007A before U+00E9
      {"\xC3\xA9", "\xE2\x82\xAC", -1},          // U+00E9 before U+20AC
      {"\xEF\xBF\xBF", "\xF0\x9F\x98\x80", -1},  // U+FFFF before U+1F600
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(std::string(test.left) + " <=> " + test.right);
    const VEKUnicodeString left(test.left);
    const VEKUnicodeString right(test.right);
    EXPECT_EQ(Sign(left.SortCompare(right)), test.sign);
    // Swapping the operands must flip the sign, and 0 stays 0, so each row checks both directions.
    EXPECT_EQ(Sign(right.SortCompare(left)), -test.sign);
    EXPECT_EQ(left == right, test.sign == 0);
    EXPECT_EQ(left != right, test.sign != 0);
  }
}

TEST(VEKSystemUnicodeString, EqualityIsExactAndConcatenationKeepsBothSides) {
  EXPECT_NE(VEKUnicodeString("Rendering"), VEKUnicodeString("rendering"));
  // Precomposed and decomposed e-acute are different texts here.
  EXPECT_NE(VEKUnicodeString("\xC3\xA9"), VEKUnicodeString("e\xCC\x81"));

  const VEKUnicodeString left("Mat\xC3\xA9");
  const VEKUnicodeString joined = left + VEKUnicodeString("riau");
  EXPECT_STREQ(joined.ConvertToChar(), "Mat\xC3\xA9riau");
  EXPECT_STREQ(left.ConvertToChar(), "Mat\xC3\xA9");
  // Counted in code points: three for "Mat", one for the e-acute, four for "riau". The same text
  // is 9 bytes long.
  EXPECT_EQ(joined.GetLengthInChar(), 8u);

  EXPECT_TRUE(VEKUnicodeString(nullptr).IsEmpty());
  EXPECT_TRUE(VEKUnicodeString("").IsEmpty());
  EXPECT_FALSE(VEKUnicodeString(" ").IsEmpty());
  EXPECT_EQ(VEKUnicodeString(nullptr), VEKUnicodeString(""));
  EXPECT_STREQ(VEKUnicodeString(nullptr).ConvertToChar(), "");
}

// Each well-formed UTF-8 sequence counts one code point, and each byte that
// belongs to no well-formed sequence counts one of its own.
TEST(VEKSystemUnicodeString, LengthCountsEachIllFormedByteOnce) {
  const struct {
    const char* name;
    // A std::string and not a pointer, so that the row with an embedded NUL keeps its three bytes.
    // Read as a C string it would end after the "a".
    std::string text;
    // In "\xE2\x82z" the lead byte needs two continuation bytes but gets one, so E2 and 82 count
    // one each and "z" makes 3.
    std::size_t length;
  } kCases[] = {
      {"empty", "", 0},
      {"ASCII", "abc", 3},
      {"two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", 3},
      {"highest code point", "\xF4\x8F\xBF\xBF", 1},
      {"an embedded NUL", std::string("a\0b", 3), 3},
      {"lone continuation bytes", "\x80\x80\x80", 3},
      {"a continuation byte between letters", "a\xBFz", 3},
      {"a continuation byte after a full sequence", "\xC3\xA9\x80", 2},
      {"two-byte lead at the end", "a\xC3", 2},
      {"three-byte sequence cut after two", "\xE2\x82z", 3},
      {"four-byte sequence cut after three", "\xF0\x9F\x98z", 4},
      {"a lead followed by another lead", "\xE2\xC3\xA9", 2},
      {"overlong two-byte NUL", "\xC0\x80", 2},
      {"overlong two-byte 'A'", "\xC1\x81", 2},
      {"overlong three-byte", "\xE0\x80\xAF", 3},
      {"overlong four-byte", "\xF0\x8F\xBF\xBF", 4},
      {"high surrogate", "\xED\xA0\x80", 3},
      {"low surrogate", "\xED\xBF\xBF", 3},
      {"last code point before the surrogates", "\xED\x9F\xBF", 1},
      {"above U+10FFFF", "\xF4\x90\x80\x80", 4},
      {"F5 lead", "\xF5\x80\x80\x80", 4},
      {"FF byte", "a\xFFz", 3},
      {"FE byte", "\xFE", 1},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    EXPECT_EQ(VEKUnicodeString(test.text).GetLengthInChar(), test.length);
  }
}

VEKListValVEKUnicodeString ListOf(std::initializer_list<const char*> iValues) {
  VEKListValVEKUnicodeString list;
  // Appending in argument order puts the first value at position 1.
  for (const char* value : iValues) list.Append(value);
  return list;
}

TEST(VEKSystemListValVEKUnicodeString, LocateSearchesFromTheStartPosition) {
  const VEKListValVEKUnicodeString list = ListOf({"a", "b", "a", "c"});
  const struct {
    const char* value;
    // The start position is itself searched: "a" from 3 gives 3, and from 2 it skips "b" and also
    // gives 3. Start 0 acts like 1, and start 5, past the end, gives 0 (not found) without
    // throwing.
    int start;
    int expected;
  } kCases[] = {
      {"a", 1, 1}, {"a", 2, 3}, {"a", 3, 3}, {"a", 4, 0}, {"c", 4, 4},
      {"c", 5, 0}, {"a", 0, 1}, {"x", 1, 0}, {"A", 1, 0},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(std::string(test.value) + " from " + std::to_string(test.start));
    EXPECT_EQ(list.Locate(test.value, test.start), test.expected);
  }
  EXPECT_EQ(list.Locate("b"), 2);
}

TEST(VEKSystemListValVEKUnicodeString, RemovePositionShiftsTheRestUp) {
  VEKListValVEKUnicodeString list = ListOf({"a", "b", "c", "d"});
  const VEKListValVEKUnicodeString copy = list;
  list.RemovePosition(2);
  EXPECT_EQ(list, ListOf({"a", "c", "d"}));
  // Positions refer to the list as it now stands: after the first removal "d" has moved from 4 to
  // 3, so this removes the last element.
  list.RemovePosition(3);
  EXPECT_EQ(list, ListOf({"a", "c"}));
  list.RemovePosition(1);
  EXPECT_EQ(list, ListOf({"c"}));
  EXPECT_EQ(list[1], VEKUnicodeString("c"));
  // The copy is a value of its own.
  EXPECT_EQ(copy, ListOf({"a", "b", "c", "d"}));
}

TEST(VEKSystemLists, PositionsOutsideOneToSizeThrowTheIndexError) {
  VEKListValVEKUnicodeString strings = ListOf({"a", "b"});
  // The const reference selects the const operator[], which has to check its range as well.
  const VEKListValVEKUnicodeString& constStrings = strings;
  VEKRawCollint ints;
  ints.Append(10);
  ints.Append(20);
  const VEKRawCollint& constInts = ints;
  // With two elements these are the position just below the first, a negative one and the one just
  // past the last.
  for (const int position : {0, -1, 3}) {
    SCOPED_TRACE("position " + std::to_string(position));
    EXPECT_THROW(strings[position], VEKIndexError);
    EXPECT_THROW(constStrings[position], VEKIndexError);
    EXPECT_THROW(strings.RemovePosition(position), VEKIndexError);
    EXPECT_THROW(ints[position], VEKIndexError);
    EXPECT_THROW(constInts[position], VEKIndexError);
  }
  // The rejected removals must have left the list as it was.
  EXPECT_EQ(strings.Size(), 2);
  EXPECT_EQ(constInts[2], 20);
}

TEST(VEKSystemRawCollint, RemoveAllEmptiesAndAssignmentCopiesTheValues) {
  // Both modes must give the same visible result.
  for (const int memoryMode : {0, 1}) {
    SCOPED_TRACE("memory mode " + std::to_string(memoryMode));
    VEKRawCollint ints;
    for (int value : {5, 6, 7}) ints.Append(value);
    VEKRawCollint assigned;
    // Starts non-empty, so an assignment that appended would leave 99 in front and fail the
    // comparison.
    assigned.Append(99);
    assigned = ints;
    EXPECT_EQ(assigned, ints);

    ints.RemoveAll(memoryMode);
    EXPECT_EQ(ints.Size(), 0);
    EXPECT_EQ(ints.Locate(5), 0);
    // After emptying, numbering begins again at position 1.
    ints.Append(8);
    EXPECT_EQ(ints[1], 8);

    // The source was emptied after the assignment, so these values survive only if the target
    // holds its own.
    EXPECT_EQ(assigned.Size(), 3);
    EXPECT_EQ(assigned.Locate(7), 3);
    EXPECT_EQ(assigned[1], 5);
  }
}

}  // namespace
