// The platform's catalog reader and `vekmat catalogs`' checker take every
// line alike: on a table of lines, and on all of them in one file, the
// checker keeps exactly the texts the reader keeps, and reports a problem
// for each line the reader skips or reads only in part.
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "VEKCatalogFileCheck.h"
#include "catalogs/VEKMsgCatalogFile.h"

namespace {

// The reader's texts of iContent, read from a file as the platform reads one.
VEKMsgCatalogFile::Texts ReadAsThePlatformDoes(const std::string& iContent) {
  std::string path = testing::TempDir() + "VEKMatCatalogFormatTest.XXXXXX";
  const int fd = mkstemp(path.data());
  EXPECT_GE(fd, 0) << path;
  if (fd >= 0) close(fd);
  std::ofstream(path, std::ios::binary) << iContent;
  VEKMsgCatalogFile::Texts texts;
  EXPECT_EQ(VEKMsgCatalogFile::Read(path, texts), VEKMsgCatalogFile::Outcome::kStable);
  unlink(path.c_str());
  return texts;
}

// The checker keeps what the reader keeps: the same keys, the same texts.
void ExpectSameTexts(const std::string& iContent) {
  const VEKMsgCatalogFile::Texts read = ReadAsThePlatformDoes(iContent);
  const VEKCatalogFileCheck check = VEKCatalogFileCheck::CheckContent(iContent);
  EXPECT_TRUE(check.readable);
  EXPECT_EQ(check.texts.size(), read.Size());
  for (const auto& kept : check.texts) {
    const VEKUnicodeString* text = read.Find(kept.first);
    ASSERT_NE(text, nullptr) << "the reader lacks the key '" << kept.first << "'";
    EXPECT_EQ(std::string(text->ConvertToChar()), kept.second) << kept.first;
  }
}

struct Line {
  const char* name;
  std::string line;
  const char* problem;  // what the checker says of it; null for nothing
};

const Line kLines[] = {
    {"entry", "Key = \"Text\";", nullptr},
    {"entry in blanks and tabs", " \tKey\t=  \"Text\" ;\t", nullptr},
    {"escapes", R"(Key = "a \"q\" b\\c\nd \x";)", nullptr},
    {"empty text", "Key = \"\";", nullptr},
    {"backslash last", "Key = \"a\\", "unterminated text"},
    {"no semicolon", "Key = \"Text\"",
     "not a 'key = \"text\";' line: what follows the text is ignored"},
    {"text after the text", "Key = \"Text\" extra;",
     "not a 'key = \"text\";' line: what follows the text is ignored"},
    {"unterminated", "Key = \"Text;", "unterminated text"},
    {"no equals sign", "Key \"Text\";", "not a 'key = \"text\";' line"},
    {"no key", " = \"Text\";", "not a 'key = \"text\";' line"},
    {"text not quoted", "Key = Text;", "not a 'key = \"text\";' line"},
    {"nothing after the equals sign", "Key =", "not a 'key = \"text\";' line"},
    {"equals sign in the text", "Key = \"a = b\";", nullptr},
    {"hash comment", "# Key = \"Text\";", nullptr},
    {"slash comment", "  // Key = \"Text\";", nullptr},
    {"one slash starts a key", "/ Key = \"Text\";", nullptr},
    {"blank", " \t ", nullptr},
    {"ill-formed UTF-8 text", "Key = \"caf\xE9\";", "invalid UTF-8"},
    {"UTF-8 key and text", "Cl\xC3\xA9 = \"\xE2\x82\xAC\";", nullptr},
};

TEST(VEKMatCatalogFormatTest, ReaderAndCheckerTakeEachLineAlike) {
  for (const Line& c : kLines) {
    SCOPED_TRACE(c.name);
    ExpectSameTexts(c.line + "\n");
    const VEKCatalogFileCheck check = VEKCatalogFileCheck::CheckContent(c.line + "\n");
    std::vector<std::string> problems;
    for (const VEKCatalogFileCheck::Problem& problem : check.problems) {
      EXPECT_EQ(problem.line, 1u);
      problems.push_back(problem.text);
    }
    EXPECT_EQ(problems, c.problem != nullptr ? std::vector<std::string>{c.problem}
                                             : std::vector<std::string>());
  }
}

TEST(VEKMatCatalogFormatTest, ReaderAndCheckerTakeAWholeFileAlike) {
  // Every line of the table, a key written twice, all three line ends, a
  // byte-order mark and a last line with no line end.
  const char* const kLineEnds[] = {"\n", "\r\n", "\r"};
  std::string content =
      "\xEF\xBB\xBF"
      "First = \"one\";\n";
  std::size_t i = 0;
  for (const Line& c : kLines) content += c.line + kLineEnds[i++ % 3];
  content += "First = \"two\";\r\nLast = \"end\";";
  ExpectSameTexts(content);

  const VEKCatalogFileCheck check = VEKCatalogFileCheck::CheckContent(content);
  ASSERT_FALSE(check.problems.empty());
  EXPECT_EQ(check.problems.front().text, "a byte-order mark opens the file");
  const std::size_t duplicateLine = std::size(kLines) + 2;
  EXPECT_EQ(check.problems.back().line, duplicateLine);
  EXPECT_EQ(check.problems.back().text, "duplicate key 'First': the text of line 1 wins");
  const VEKMsgCatalogFile::Texts read = ReadAsThePlatformDoes(content);
  ASSERT_NE(read.Find("First"), nullptr);
  EXPECT_EQ(*read.Find("First"), "one");
  ASSERT_NE(read.Find("Last"), nullptr);
}

}  // namespace
