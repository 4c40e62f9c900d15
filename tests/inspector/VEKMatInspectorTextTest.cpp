// The inspector's writers on text that is not plain: JSON string literals
// are valid UTF-8 whatever the bytes given (each maximal ill-formed sequence
// becomes one U+FFFD, and is counted), and table cells show control
// characters and stray bytes escaped, aligned by characters.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "VEKJsonWriter.h"
#include "VEKTextTable.h"
#include "VEKUtf8.h"

namespace {

// Feeds chosen byte sequences to the JSON writer, the table and the width function in-process and
// compares the results exactly. The JSON tests go from single literals to a nested document; the
// table tests go from escaping one cell, through measuring width, to padding that depends on both.
// Ill-formed bytes are replaced in JSON but stay readable as escapes in a table. FFFD is a macro
// because the expected strings join it to neighbouring literals at compile time.
#define FFFD "\xEF\xBF\xBD"

TEST(VEKMatInspectorTextTest, JsonQuoteWritesValidUtf8AndCountsReplacements) {
  struct Case {
    const char* name;
    std::string text;
    std::string quoted;
    std::size_t replaced;
  };
  // A sequence that starts well and is cut short counts once: E2 82 at the end gives one
  // replacement. When the second byte is already outside the range its lead allows, each byte
  // counts: after ED the limit is 9F, so ED A0 80 gives three. DEL passes unescaped because JSON
  // demands escapes just below 0x20. The NUL case passes its length, since a plain literal would
  // end at the NUL.
  const Case cases[] = {
      {"plain", "plain", "\"plain\"", 0},
      {"quotes and backslash", "say \"hi\" \\", R"("say \"hi\" \\")", 0},
      {"control characters", "\n\t\r\x01\x1f\x7f", "\"\\n\\t\\r\\u0001\\u001f\x7f\"", 0},
      {"NUL", std::string("a\0b", 3), "\"a\\u0000b\"", 0},
      {"two to four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80",
       "\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\"", 0},
      {"highest code point", "\xF4\x8F\xBF\xBF", "\"\xF4\x8F\xBF\xBF\"", 0},
      {"Latin-1 byte", "caf\xE9", "\"caf" FFFD "\"", 1},
      {"stray bytes", "\xFF\xFE", "\"" FFFD FFFD "\"", 2},
      {"stray continuation", "a\x80z", "\"a" FFFD "z\"", 1},
      {"overlong two bytes", "\xC0\xAF", "\"" FFFD FFFD "\"", 2},
      {"overlong three bytes", "\xE0\x80\xAF", "\"" FFFD FFFD FFFD "\"", 3},
      {"surrogate", "\xED\xA0\x80", "\"" FFFD FFFD FFFD "\"", 3},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", "\"" FFFD FFFD FFFD FFFD "\"", 4},
      {"cut at the end", "ab\xE2\x82", "\"ab" FFFD "\"", 1},
      {"cut before ASCII", "\xF0\x9F\x98x", "\"" FFFD "x\"", 1},
      {"cut before a lead byte", "\xE2\xC3\xA9", "\"" FFFD "\xC3\xA9\"", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The count belongs to no writer object and keeps growing from case to case, so each case
    // checks the difference.
    const std::size_t before = VEKJsonWriter::ReplacedSequences();
    EXPECT_EQ(VEKJsonWriter::Quote(c.text), c.quoted);
    EXPECT_EQ(VEKJsonWriter::ReplacedSequences() - before, c.replaced);
  }
}

TEST(VEKMatInspectorTextTest, JsonWriterNestsArraysAndObjects) {
  std::ostringstream out;
  VEKJsonWriter json(out);
  json.BeginObject();
  // A pointer converts to bool in preference to std::string, so without a fitting overload this
  // text would be written as true.
  json.Field("text", "a literal is a string, not a boolean");
  json.Field("count", std::size_t{3});
  json.Field("negative", -2);
  json.Field("flag", false);
  json.StringsField("none", std::vector<std::string>());
  json.Key("rows");
  json.BeginArray();
  for (int i = 0; i < 2; ++i) {
    json.BeginObject();
    json.Field("index", i);
    json.StringsField("parts", std::vector<const char*>{"x", "y"});
    json.Key("deeper");
    // The inner array is closed before true is written. The expected [[],true] shows that the
    // comma state of the outer array survives the nesting.
    json.BeginArray();
    json.BeginArray();
    json.EndArray();
    json.Value(true);
    json.EndArray();
    json.EndObject();
  }
  json.EndArray();
  json.EndObject();
  // Only the outermost value ends the line.
  json.BeginArray();
  json.Value("second");
  json.EndArray();
  EXPECT_EQ(out.str(),
            "{\"text\":\"a literal is a string, not a boolean\",\"count\":3,\"negative\":-2,"
            "\"flag\":false,\"none\":[],\"rows\":[{\"index\":0,\"parts\":[\"x\",\"y\"],"
            "\"deeper\":[[],true]},{\"index\":1,\"parts\":[\"x\",\"y\"],\"deeper\":[[],true]}]}\n"
            "[\"second\"]\n");
}

TEST(VEKMatInspectorTextTest, TableCellsShowControlCharactersAndStrayBytesEscaped) {
  struct Case {
    const char* name;
    std::string text;
    std::string shown;
  };
  const Case cases[] = {
      {"plain with backslash", "C:\\dir", "C:\\dir"},
      {"UTF-8", "\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},
      {"line breaks and tab", "a\nb\r\tc", "a\\nb\\r\\tc"},
      {"terminal escape", "\x1B[31mred", "\\x1b[31mred"},
      {"NUL and DEL", std::string("\0\x7F", 2), "\\x00\\x7f"},
      {"C1 control", "\xC2\x85\xC2\x9B", "\\u0085\\u009b"},
      {"first character after C1", "\xC2\xA0", "\xC2\xA0"},
      {"stray bytes", "caf\xE9 \xE2\x82", "caf\\xe9 \\xe2\\x82"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(VEKTextTable::Escape(c.text), c.shown);
  }
}

TEST(VEKMatInspectorTextTest, DisplayWidthCountsTerminalColumns) {
  struct Case {
    const char* text;
    std::size_t width;
  };
  // Width is neither bytes nor characters: e with a combining accent is three bytes and two code
  // points but one column. Some literals are split because a hex escape takes every hex digit that
  // follows, so 8B and b would run together.
  const Case cases[] = {
      {"", 0},
      {"abc", 3},
      {"caf\xC3\xA9", 4},               // precomposed e acute
      {"cafe\xCC\x81", 4},              // e and a combining acute accent
      {"\xE6\x9D\x90\xE6\x96\x99", 4},  // two CJK ideographs
      {"\xEC\x9E\xAC\xEB\xA3\x8C", 4},  // two Hangul syllables
      {"\xEF\xBC\xA1", 2},              // a full-width Latin A
      {"\xF0\x9F\x98\x80", 2},          // an emoji
      {"a\xE2\x80\x8B"
       "b",
       2},                  // a zero-width space
      {"\xEF\xBD\xB1", 1},  // a half-width katakana
      {"\xFF"
       "a",
       2},  // a stray byte counts one
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(VEKUtf8::DisplayWidth(c.text), c.width);
  }
}

TEST(VEKMatInspectorTextTest, TableAlignsColumnsOnDisplayWidth) {
  // A translated name in CJK takes two columns per character: the columns
  // after it must stay where they are.
  VEKTextTable cjk({"NAME", "KTA", "LAST"});
  cjk.AddRow({"Rendering", "no", "x"});
  // Six bytes, two characters, four columns. The widest name has nine columns and the gap is two,
  // so seven blanks follow here.
  cjk.AddRow({"\xE6\x9D\x90\xE6\x96\x99", "yes", "y"});
  std::ostringstream wide;
  cjk.Write(wide);
  EXPECT_EQ(wide.str(),
            "NAME       KTA  LAST\n"
            "Rendering  no   x\n"
            "\xE6\x9D\x90\xE6\x96\x99       yes  y\n");
}

TEST(VEKMatInspectorTextTest, TableAlignsColumnsOnCharactersOfTheEscapedCells) {
  VEKTextTable table({"NAME", "V", "LAST"});
  table.AddRow({"caf\xC3\xA9", "1", "x"});
  // The line break becomes a backslash and an n, so this cell is four columns wide, as wide as the
  // heading NAME.
  table.AddRow({"a\nb", "22", "a long last cell"});
  table.AddRow({"", "", ""});
  std::ostringstream out;
  table.Write(out);
  // The last column is not padded, so its long cell adds no blanks to other rows. The empty row
  // still pads the first two: 4 + 2 and 2 + 2 give ten blanks.
  EXPECT_EQ(out.str(),
            "NAME  V   LAST\n"
            "caf\xC3\xA9  1   x\n"
            "a\\nb  22  a long last cell\n"
            "          \n");
}

}  // namespace
