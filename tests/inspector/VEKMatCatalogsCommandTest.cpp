// `vekmat catalogs`: the search path in order, which file answers for a
// catalog and which copies it shadows, and each file's problems as
// FILE:LINE, the way the platform's reader takes the file.
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <VEKSystem/VEKRegistrationListing.h>

#include "support/VEKChildProcess.h"

#ifndef VEKMAT_PATH
#error "VEKMAT_PATH must give the path of the built vekmat"
#endif

namespace {

// Two directories of their own for one test's catalogs, removed with them.
class CatalogDirectories {
 public:
  CatalogDirectories() {
    // mkdtemp writes the directory's name over the six X in place, so the pattern must be a
    // writable string, and _root is set only once the directory exists.
    std::string pattern = testing::TempDir() + "vekmat_catalogs_XXXXXX";
    if (mkdtemp(&pattern[0]) != nullptr) _root = pattern;
    for (const char* name : {"/first", "/second"}) mkdir((_root + name).c_str(), 0700);
  }
  ~CatalogDirectories() {
    // Newest first, so that something made inside a directory goes before the directory. _made
    // mixes files and directories, and remove() takes both, a directory only when it is empty.
    for (auto it = _made.rbegin(); it != _made.rend(); ++it) remove(it->c_str());
    // The empty name stands for _root itself and comes last, because rmdir refuses a directory
    // that still holds the other two.
    for (const char* name : {"/first", "/second", ""}) rmdir((_root + name).c_str());
  }
  // A copy would remove the directories in its destructor while the original still uses them.
  CatalogDirectories(const CatalogDirectories&) = delete;
  CatalogDirectories& operator=(const CatalogDirectories&) = delete;

  std::string First() const { return _root + "/first"; }
  std::string Second() const { return _root + "/second"; }

  // Returns the full path, which the tests look for in the output. The temporary stream closes at
  // the end of its statement, so the content is on disk before vekmat starts.
  std::string Write(const std::string& iDirectory, const std::string& iName,
                    const std::string& iContent) {
    const std::string path = iDirectory + '/' + iName;
    std::ofstream(path, std::ios::binary) << iContent;
    _made.push_back(path);
    return path;
  }
  // Makes a directory under a catalog's file name, for the case of a name that matches but cannot
  // be read as a file.
  std::string MakeDirectory(const std::string& iDirectory, const std::string& iName) {
    const std::string path = iDirectory + '/' + iName;
    mkdir(path.c_str(), 0700);
    _made.push_back(path);
    return path;
  }

  VEKChildResult Run(const std::vector<std::string>& iArgs) const {
    std::vector<std::string> argv = {VEKMAT_PATH, "catalogs"};
    argv.insert(argv.end(), iArgs.begin(), iArgs.end());
    // The doubled colon puts an empty entry between the two directories. The JSON tests expect the
    // second directory right after the first, so the empty entry must add nothing to the search
    // path.
    return VEKRunChild(argv, {{"VEK_MSGCATALOG_PATH", First() + "::" + Second()}});
  }

 private:
  std::string _root;
  // In order of creation, which the destructor relies on.
  std::vector<std::string> _made;
};

TEST(VEKMatCatalogsCommandTest, EachProblemOfAFileIsNamedWithItsLine) {
  struct Case {
    const char* content;
    const char* problem;  // after "FILE:"
  };
  const Case cases[] = {
      {"A = \"a\";\nnot an entry\n", "2: not a 'key = \"text\";' line"},
      {"A = \"a\";\nB = \"b\"\n",
       "2: not a 'key = \"text\";' line: what follows the text is ignored"},
      {"A = \"a\";\nB = \"never closed;\n", "2: unterminated text"},
      {"A = \"first\";\n// a comment\nA = \"second\";\n",
       "3: duplicate key 'A': the text of line 1 wins"},
      {"A = \"caf\xC3\";\n", "1: invalid UTF-8"},
      {"\xEF\xBB\xBF"
       "A = \"a\";\n",
       "1: a byte-order mark opens the file"},
      // Every line end counts: \r alone, \r\n and \n.
      {"A = \"a\";\rB = \"b\";\r\nbad\nC = \"c\";", "3: not a 'key = \"text\";' line"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.problem);
    CatalogDirectories directories;
    const std::string file = directories.Write(directories.First(), "VEKCheck.nls", c.content);
    const VEKChildResult run = directories.Run({});
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    // The line break before the file name and the one after the problem pin the whole line: "not a
    // 'key = "text";' line" must not match the longer message that goes on with "what follows the
    // text is ignored".
    EXPECT_NE(run.out.find("\n" + file + ':' + c.problem + '\n'), std::string::npos) << run.out;
  }
}

// The whole JSON report of one catalog, byte for byte: the search path, the
// file, the copy it shadows, its problems and its texts, escapes included.
TEST(VEKMatCatalogsCommandTest, JsonOfOneCatalogIsTheWholeReport) {
  CatalogDirectories directories;
  const std::string file = directories.Write(directories.First(), "VEKGolden.nls",
                                             "A = \"say \\\"hi\\\"\\n\";\nbad\nA = \"again\";\n"
                                             "B = \"caf\xC3\xA9\";\n");
  const std::string shadowed =
      directories.Write(directories.Second(), "VEKGolden.nls", "A = \"shadowed\";\n");
  const VEKChildResult run = directories.Run({"VEKGolden", "--json"});
  EXPECT_EQ(run.exitCode, 1) << run.err;
  EXPECT_EQ(run.err, "");
  // The installed directories come after those of the variable, as the
  // platform lists them.
  std::string installed;
  // The installed directories depend on the machine, so they are asked for here. Those marked
  // fromVariable are left out, as they come from this process's environment and the child gets its
  // own value.
  for (const VEKMsgCatalogDirectory& directory : VEKListMsgCatalogDirectories())
    if (!directory.fromVariable)
      installed += ",{\"directory\":\"" + directory.path + "\",\"from\":\"installed\"}";
  // The paths are put in without JSON escaping, so the temporary directory's name must hold no
  // character that JSON escapes.
  const std::string expected =
      "{\"searchPath\":[{\"directory\":\"" + directories.First() +
      "\",\"from\":\"VEK_MSGCATALOG_PATH\"},{\"directory\":\"" + directories.Second() +
      "\",\"from\":\"VEK_MSGCATALOG_PATH\"}" + installed +
      "],\"catalogs\":[{\"name\":\"VEKGolden\",\"file\":\"" + file + "\",\"shadows\":[\"" +
      shadowed + "\"],\"problems\":[{\"file\":\"" + file +
      "\",\"line\":2,\"problem\":\"not a 'key = \\\"text\\\";' line\"},{\"file\":\"" + file +
      "\",\"line\":3,\"problem\":\"duplicate key 'A': the text of line 1 wins\"}],"
      "\"texts\":[{\"key\":\"A\",\"text\":\"say \\\"hi\\\"\\n\"},"
      "{\"key\":\"B\",\"text\":\"caf\xC3\xA9\"}]}]}\n";
  EXPECT_EQ(run.out, expected);
}

TEST(VEKMatCatalogsCommandTest, TheFirstReadableCopyAnswersAndShadowsTheLaterOnes) {
  CatalogDirectories directories;
  // Not a regular file: the reader passes it by, and the next copy answers.
  const std::string notAFile = directories.MakeDirectory(directories.First(), "VEKOdd.nls");
  const std::string odd = directories.Write(directories.Second(), "VEKOdd.nls", "K = \"odd\";\n");
  const std::string first = directories.Write(directories.First(), "VEKTwice.nls", "K = \"1\";\n");
  const std::string second =
      directories.Write(directories.Second(), "VEKTwice.nls", "K = \"2\";\n");
  const VEKChildResult json = directories.Run({"--json"});
  EXPECT_EQ(json.exitCode, 1) << json.err;
  // The objects close right after their problems: without a catalog name the report leaves out the
  // texts. The one explicit std::string gives all elements the same type, which the loop needs to
  // deduce the list.
  for (const std::string& part :
       {"{\"directory\":\"" + directories.First() + "\",\"from\":\"VEK_MSGCATALOG_PATH\"}," +
            "{\"directory\":\"" + directories.Second() + "\",\"from\":\"VEK_MSGCATALOG_PATH\"}",
        std::string("\"from\":\"installed\""),
        "{\"name\":\"VEKOdd\",\"file\":\"" + odd + "\",\"shadows\":[],\"problems\":[{\"file\":\"" +
            notAFile + "\",\"line\":0,\"problem\":\"not a regular file\"}]}",
        "{\"name\":\"VEKTwice\",\"file\":\"" + first + "\",\"shadows\":[\"" + second +
            "\"],\"problems\":[]}"}) {
    EXPECT_NE(json.out.find(part), std::string::npos) << part << '\n' << json.out;
  }
  const VEKChildResult text = directories.Run({"VEKTwice"});
  // Naming a catalog limits the check to it, so the directory VEKOdd.nls, still in the search
  // path, no longer affects the exit status.
  EXPECT_EQ(text.exitCode, 0) << text.err;
  // The second column starts two blanks after the widest cell of the first: KEY has three letters,
  // so K is followed by four blanks.
  EXPECT_NE(text.out.find("KEY  TEXT\nK    1\n"), std::string::npos) << text.out;
  EXPECT_EQ(text.out.find("VEKOdd"), std::string::npos) << text.out;
}

TEST(VEKMatCatalogsCommandTest, AFileOverTheReadersCapIsPassedBy) {
  CatalogDirectories directories;
  const std::string big = directories.Write(directories.First(), "VEKBig.nls", "");
  // truncate lengthens the empty file without writing data. 16 * 1024 * 1024 + 1 is 16777217, the
  // smallest size over the cap of 16777216 bytes.
  ASSERT_EQ(truncate(big.c_str(), 16 * 1024 * 1024 + 1), 0);
  const VEKChildResult run = directories.Run({"VEKBig"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.out.find(big + ": 16777217 bytes, more than the reader's cap of 16777216 bytes\n"),
            std::string::npos)
      << run.out;
  // The file passed by is the only one of that name, so the catalog asked for has no copy that
  // answers. That goes to stderr, beside the file's own problem on stdout.
  EXPECT_NE(run.err.find("vekmat catalogs: no readable catalog 'VEKBig' in the search path"),
            std::string::npos)
      << run.err;
}

TEST(VEKMatCatalogsCommandTest, TheRegistryCatalogNamesTheBuiltInKeysItLacks) {
  CatalogDirectories directories;
  // Three of the built-in domains' keys are here. The two looked for below are absent and must be
  // reported one by one.
  const std::string file = directories.Write(
      directories.First(), "VEKMDI.nls",
      "RenderingDomain = \"R\";\nDraftingDomain = \"D\";\nCompositeDomain = \"C\";\n");
  const VEKChildResult run = directories.Run({"VEKMDI"});
  EXPECT_EQ(run.exitCode, 1);
  for (const char* key : {"LinearElasticDomain", "SimulationDomain"}) {
    EXPECT_NE(run.out.find(file + ": lacks the key '" + key + "' of a built-in domain\n"),
              std::string::npos)
        << run.out;
  }
  EXPECT_EQ(run.out.find("lacks the key 'RenderingDomain'"), std::string::npos) << run.out;
}

TEST(VEKMatCatalogsCommandTest, TheInstalledCatalogsHaveNoProblem) {
  const VEKChildResult run =
      VEKRunChild({VEKMAT_PATH, "catalogs", "VEKMDI"}, {{"VEK_MSGCATALOG_PATH", std::nullopt}});
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  // The widest key, LinearElasticDomain, has 19 letters, so the texts start at column 21, and
  // RenderingDomain with its 15 letters is followed by six blanks.
  EXPECT_NE(run.out.find("RenderingDomain      Rendering\n"), std::string::npos) << run.out;
}

TEST(VEKMatCatalogsCommandTest, UsageErrorsExitWithTwo) {
  // Two catalog names, an unknown option, and a name with a slash in it. Exit status 2 keeps such
  // mistakes apart from the 1 that a problem in a catalog gives.
  const std::vector<std::string> invocations[] = {
      {"catalogs", "A", "B"}, {"catalogs", "--frob"}, {"catalogs", "a/b"}};
  for (const std::vector<std::string>& args : invocations) {
    std::vector<std::string> argv = {VEKMAT_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    const VEKChildResult run = VEKRunChild(argv);
    EXPECT_EQ(run.exitCode, 2) << args[1];
    // rfind with position 0 can match only at the start, so this tests that the message opens
    // stderr.
    EXPECT_EQ(run.err.rfind("vekmat catalogs: ", 0), 0u) << run.err;
  }
}

}  // namespace
