// Message catalogs: texts read from NAME.nls files on VEK_MSGCATALOG_PATH and
// beside the library, registered in-process, defaults, parameters, names that
// are not files, files on the path that are not catalogs or are too large,
// line ends, relative directories, changes of the environment and the
// names of missing catalogs that the cache remembers.
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <VEKSystem/VEKMsgCatalog.h>
#include <VEKSystem/VEKSystemRegistration.h>

#include "support/VEKScratchCatalogs.h"

namespace {

namespace fs = std::filesystem;

// Two catalog directories in a fresh temporary directory, put on
// VEK_MSGCATALOG_PATH for the test; the variable is restored afterwards.
class VEKSystemMsgCatalog : public testing::Test {
 protected:
  void SetUp() override {
    _root = _scratch.Root();
    ASSERT_FALSE(_root.empty());
    _first = _root / "first";
    _second = _root / "second";
    fs::create_directories(_first / "sub");
    fs::create_directories(_second);
    // The empty entry must be skipped, not taken for the current directory.
    SetPath(_first.string() + "::" + _second.string());
  }

  static void Write(const fs::path& iFile, const std::string& iContent) {
    std::ofstream(iFile, std::ios::binary) << iContent;
  }

  static std::string Build(const std::string& iCatalog, const char* iKey,
                           const std::vector<std::string>& iParams = {},
                           const char* iDefault = "") {
    std::vector<VEKUnicodeString> params(iParams.begin(), iParams.end());
    return VEKMsgCatalog::BuildMessage(VEKString(iCatalog), iKey,
                                       params.empty() ? nullptr : params.data(),
                                       static_cast<int>(params.size()), iDefault, nullptr)
        .Text();
  }

  static void SetPath(const std::string& iPath) { VEKScratchCatalogs::SetPath(iPath); }

  VEKScratchCatalogs _scratch{"VEKSystemMsgCatalog"};
  fs::path _root;
  fs::path _first;
  fs::path _second;
};

TEST_F(VEKSystemMsgCatalog, AnswersFileTextsDefaultsAndKeys) {
  Write(_first / "Main.nls",
        "// Texts of the catalog tests\n"
        "# another comment\n"
        "\n"
        "Greeting = \"Hello\";\n"
        "  Spaced   =   \"  padded  \";\n"
        "Escaped = \"say \\\"hi\\\" \\\\ back\\nnext\";\n"
        "Meeting = \"/P1 meets /P2, /P1 leaves\";\n"
        "Eleven = \"/P11 /P10 /P1\";\n"
        "Zeros = \"/P0 /P01 /P\";\n"
        "Broken = \"no closing quote;\n"
        "NoQuotes = plain;\n");
  Write(_second / "Main.nls", "Greeting = \"Hidden by the first directory\";\n");
  Write(_second / "Only.nls", "Greeting = \"From the second directory\";\n");
  Write(_first / "sub" / "Inner.nls", "Greeting = \"Inside a subdirectory\";\n");
  Write(_root / "Outside.nls", "Greeting = \"Outside the catalog directories\";\n");
  // A byte-order mark belongs to the file, not to its first key.
  Write(_first / "Marked.nls",
        "\xEF\xBB\xBF"
        "First = \"one\";\nSecond = \"two\";\n");
  // What a name cut short at a NUL would open.
  Write(_first / "Main", "Greeting = \"A file without the ending\";\n");

  const std::vector<std::string> kEleven = {"v1", "v2", "v3", "v4",  "v5", "v6",
                                            "v7", "v8", "v9", "v10", "v11"};
  const struct {
    const char* name;
    std::string catalog;
    const char* key;
    std::vector<std::string> params;
    const char* defaultText;
    std::string expected;
  } kCases[] = {
      // clang-format off
      {"text of the first directory", "Main", "Greeting", {}, "", "Hello"},
      {"spaces around the entry", "Main", "Spaced", {}, "", "  padded  "},
      {"escapes", "Main", "Escaped", {}, "", "say \"hi\" \\ back\nnext"},
      {"parameters", "Main", "Meeting", {"Ann", "Bob"}, "", "Ann meets Bob, Ann leaves"},
      // A parameter's text is copied as it is, never scanned for markers.
      {"parameter marker", "Main", "Meeting", {"a/P2", "/P1"}, "", "a/P2 meets /P1, a/P2 leaves"},
      {"missing parameter", "Main", "Meeting", {"Ann"}, "", "Ann meets /P2, Ann leaves"},
      {"two-digit parameters", "Main", "Eleven", kEleven, "", "v11 v10 v1"},
      // A marker naming no given parameter stays as written, digits and all.
      {"marker beyond the parameters", "Main", "Eleven", {"a", "b"}, "", "/P11 /P10 a"},
      {"marker of no parameter", "Main", "Zeros", {"a"}, "", "/P0 /P01 /P"},
      {"byte-order mark", "Marked", "First", {}, "", "one"},
      {"after a byte-order mark", "Marked", "Second", {}, "", "two"},
      {"later directory", "Only", "Greeting", {}, "", "From the second directory"},
      {"missing key with a default", "Main", "Absent", {}, "Fallback", "Fallback"},
      {"missing key without a default", "Main", "Absent", {}, "", "Absent"},
      {"unterminated text is no entry", "Main", "Broken", {}, "", "Broken"},
      {"unquoted text is no entry", "Main", "NoQuotes", {}, "", "NoQuotes"},
      {"missing catalog", "NoSuchCatalog", "Greeting", {}, "", "Greeting"},
      {"parent directory", "../Outside", "Greeting", {}, "Refused", "Refused"},
      {"subdirectory", "sub/Inner", "Greeting", {}, "", "Greeting"},
      {"empty catalog name", "", "Greeting", {}, "", "Greeting"},
      {"name holding a NUL", std::string("Main\0", 5), "Greeting", {}, "Refused", "Refused"},
      // clang-format on
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    EXPECT_EQ(Build(test.catalog, test.key, test.params, test.defaultText), test.expected);
  }
}

TEST_F(VEKSystemMsgCatalog, RegisteredTextsTakePrecedenceOverFiles) {
  Write(_first / "Main.nls", "Greeting = \"From the file\";\n");
  {
    VEKSystemRegistration::ScopedCatalogText registered("Main", "Greeting", "Registered /P1");
    VEKSystemRegistration::ScopedCatalogText newOnly("Main", "Extra", "Only registered");
    EXPECT_EQ(Build("Main", "Greeting", {"text"}), "Registered text");
    EXPECT_EQ(Build("Main", "Extra"), "Only registered");
  }
  EXPECT_EQ(Build("Main", "Greeting"), "From the file");
  EXPECT_EQ(Build("Main", "Extra"), "Extra");
}

// A directory or a FIFO called NAME.nls is no catalog: the search goes on to
// the next directory. A FIFO is never opened for a blocking read either, so a
// lookup that does hang is reported and then released by opening the FIFO's
// other end.
TEST_F(VEKSystemMsgCatalog, SkipsWhatIsNotARegularFile) {
  fs::create_directory(_first / "Folder.nls");
  Write(_second / "Folder.nls", "Greeting = \"After a directory\";\n");
  EXPECT_EQ(Build("Folder", "Greeting"), "After a directory");

  const fs::path fifo = _first / "Pipe.nls";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  Write(_second / "Pipe.nls", "Greeting = \"After a FIFO\";\n");
  std::future<std::string> lookup =
      std::async(std::launch::async, [] { return Build("Pipe", "Greeting"); });
  if (lookup.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
    ADD_FAILURE() << "BuildMessage blocked on a FIFO";
    const int writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0) close(writer);
  }
  EXPECT_EQ(lookup.get(), "After a FIFO");
}

// A catalog is read once for a search path: a file changed afterwards is seen
// only once VEK_MSGCATALOG_PATH changes, and so is a catalog created later.
TEST_F(VEKSystemMsgCatalog, ReadsEachFileOncePerSearchPath) {
  Write(_first / "Main.nls", "Greeting = \"First version\";\n");
  EXPECT_EQ(Build("Main", "Greeting"), "First version");
  EXPECT_EQ(Build("Later", "Greeting"), "Greeting");

  Write(_first / "Main.nls", "Greeting = \"Second version\";\n");
  Write(_second / "Later.nls", "Greeting = \"Created later\";\n");
  EXPECT_EQ(Build("Main", "Greeting"), "First version");

  SetPath(_second.string() + ":" + _first.string());
  EXPECT_EQ(Build("Main", "Greeting"), "Second version");
  EXPECT_EQ(Build("Later", "Greeting"), "Created later");
}

// The catalogs installed beside the library (here: the build tree's copy)
// are found without VEK_MSGCATALOG_PATH, and after its directories when it
// is set.
TEST_F(VEKSystemMsgCatalog, FindsTheCatalogsBesideTheLibrary) {
  ASSERT_EQ(unsetenv("VEK_MSGCATALOG_PATH"), 0);
  EXPECT_EQ(Build("VEKMDI", "RenderingDomain"), "Rendering");

  SetPath(_first.string());
  EXPECT_EQ(Build("VEKMDI", "RenderingDomain"), "Rendering");

  Write(_second / "VEKMDI.nls", "RenderingDomain = \"Rendering of the user\";\n");
  SetPath(_second.string());
  EXPECT_EQ(Build("VEKMDI", "RenderingDomain"), "Rendering of the user");
  EXPECT_EQ(Build("VEKMDI", "DraftingDomain"), "DraftingDomain");
}

// A file larger than the reader's cap is no catalog: the search goes on to
// the next directory, and the lookup neither reads the file nor runs out of
// memory (a sparse file of 100 GB costs no disk). A file of exactly the cap
// is read.
TEST_F(VEKSystemMsgCatalog, PassesOverFilesLargerThanTheCap) {
  static_assert(sizeof(off_t) >= 8, "files over 2 GiB need 64-bit offsets (_FILE_OFFSET_BITS=64)");
  constexpr long long kCap = static_cast<long long>(VEKMsgCatalog::kMaxFileBytes);
  const std::string entry = "\nGreeting = \"From the large file\";\n";
  const struct {
    const char* name;
    long long size;
    const char* expected;
  } kCases[] = {
      {"AtTheCap", kCap, "From the large file"},
      {"OneByteOver", kCap + 1, "From the second directory"},
      {"Huge", 100LL << 30, "From the second directory"},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    const fs::path large = _first / (std::string(test.name) + ".nls");
    const int fd = open(large.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, test.size), 0);
    const off_t at = static_cast<off_t>(test.size - static_cast<long long>(entry.size()));
    ASSERT_EQ(pwrite(fd, entry.data(), entry.size(), at), static_cast<ssize_t>(entry.size()));
    close(fd);
    Write(_second / (std::string(test.name) + ".nls"),
          "Greeting = \"From the second directory\";\n");
    EXPECT_EQ(Build(test.name, "Greeting"), test.expected);
    fs::remove(large);
  }
}

// "\n", "\r\n" and a lone "\r" all end a line, mixed in one file too, and
// a blank line of any of them is skipped.
TEST_F(VEKSystemMsgCatalog, AcceptsEveryLineEnd) {
  const struct {
    const char* name;
    const char* content;
  } kCases[] = {
      {"Unix", "// c\nOne = \"1\";\n\nTwo = \"2\";\nThree = \"3\";"},
      {"Windows", "// c\r\nOne = \"1\";\r\n\r\nTwo = \"2\";\r\nThree = \"3\";\r\n"},
      {"OldMac", "// c\rOne = \"1\";\r\rTwo = \"2\";\rThree = \"3\";\r"},
      {"Mixed", "\xEF\xBB\xBFOne = \"1\";\rTwo = \"2\";\r\n\n\rThree = \"3\";"},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    Write(_first / (std::string(test.name) + ".nls"), test.content);
    EXPECT_EQ(Build(test.name, "One"), "1");
    EXPECT_EQ(Build(test.name, "Two"), "2");
    EXPECT_EQ(Build(test.name, "Three"), "3");
  }
}

// A relative directory of the search path is taken from the working
// directory when the value is first used: after chdir, the catalogs already
// read and those read for the first time both come from the same directory,
// until the variable takes another value. SearchDirectories tells the
// directories as the value reads now.
TEST_F(VEKSystemMsgCatalog, ResolvesRelativeDirectoriesWhenTheValueIsTakenIn) {
  for (const char* side : {"a", "b"}) {
    fs::create_directories(_root / side / "rel");
    for (const char* name : {"Early", "Late"})
      Write(_root / side / "rel" / (std::string(name) + ".nls"),
            std::string("Greeting = \"From ") + side + "\";\n");
  }
  const fs::path saved = fs::current_path();
  fs::current_path(_root / "a");
  SetPath("rel");
  EXPECT_EQ(Build("Early", "Greeting"), "From a");

  fs::current_path(_root / "b");
  EXPECT_EQ(Build("Early", "Greeting"), "From a");
  EXPECT_EQ(Build("Late", "Greeting"), "From a");
  const std::vector<std::string> now = VEKMsgCatalog::SearchDirectories();
  ASSERT_FALSE(now.empty());
  EXPECT_EQ(fs::path(now.front()), fs::current_path() / "rel");

  SetPath("rel:");
  EXPECT_EQ(Build("Late", "Greeting"), "From b");
  fs::current_path(saved);
}

// The value is not read on every call, yet every change made through
// setenv, unsetenv and putenv is seen by the next call, whatever else the
// change does to the environment's array; a new entry of the same value
// keeps what was read.
TEST_F(VEKSystemMsgCatalog, SeesEveryChangeOfTheEnvironment) {
  Write(_first / "Main.nls", "Greeting = \"First\";\n");
  Write(_second / "Main.nls", "Greeting = \"Second\";\n");
  const std::string first = _first.string();
  const std::string second = _second.string();
  ASSERT_EQ(setenv("VEK_A_VARIABLE_BEFORE", "x", 1), 0);
  SetPath(first);
  EXPECT_EQ(Build("Main", "Greeting"), "First");
  for (int i = 0; i < 50; ++i)  // grows the array, which may move
    ASSERT_EQ(setenv(("VEK_CATALOG_TEST_" + std::to_string(i)).c_str(), "y", 1), 0);
  EXPECT_EQ(Build("Main", "Greeting"), "First");
  // Entries move down over a removed one.
  ASSERT_EQ(unsetenv("VEK_A_VARIABLE_BEFORE"), 0);
  EXPECT_EQ(Build("Main", "Greeting"), "First");
  SetPath(second);
  EXPECT_EQ(Build("Main", "Greeting"), "Second");

  Write(_second / "Main.nls", "Greeting = \"Second, rewritten\";\n");
  SetPath(second);  // the same value: nothing is read again
  EXPECT_EQ(Build("Main", "Greeting"), "Second");

  ASSERT_EQ(unsetenv("VEK_MSGCATALOG_PATH"), 0);
  EXPECT_EQ(Build("Main", "Greeting"), "Greeting");
  ASSERT_EQ(setenv("VEK_CATALOG_TEST_LAST", "z", 1), 0);
  EXPECT_EQ(Build("Main", "Greeting"), "Greeting");
  static std::string entry;  // putenv keeps the string itself
  entry = "VEK_MSGCATALOG_PATH=" + first;
  ASSERT_EQ(putenv(entry.data()), 0);
  EXPECT_EQ(Build("Main", "Greeting"), "First");
  SetPath(second);
  EXPECT_EQ(Build("Main", "Greeting"), "Second, rewritten");
  for (int i = 0; i < 50; ++i) unsetenv(("VEK_CATALOG_TEST_" + std::to_string(i)).c_str());
  unsetenv("VEK_CATALOG_TEST_LAST");
}

// A putenv string at the address of one that was already replaced (freed
// and allocated again, or rewritten in place) holds a new value: the path
// follows the value, not the address.
TEST_F(VEKSystemMsgCatalog, SeesANewValueAtTheAddressOfAReplacedEntry) {
  Write(_first / "Reused.nls", "Greeting = \"First\";\n");
  Write(_second / "Reused.nls", "Greeting = \"Second\";\n");
  // putenv keeps the strings themselves; a static buffer stands for storage
  // that the program frees and gets back at the same address.
  static char reused[4096];
  static char other[4096];
  const auto put = [](char* iBuffer, const std::string& iValue) {
    const std::string entry = "VEK_MSGCATALOG_PATH=" + iValue;
    ASSERT_LT(entry.size(), sizeof reused);
    std::memcpy(iBuffer, entry.c_str(), entry.size() + 1);
    ASSERT_EQ(putenv(iBuffer), 0);
  };
  put(reused, _first.string());
  EXPECT_EQ(Build("Reused", "Greeting"), "First");
  put(other, _first.string());  // replaces it: its storage is free again
  put(reused, _second.string());
  EXPECT_STREQ(getenv("VEK_MSGCATALOG_PATH"), _second.c_str());
  EXPECT_EQ(Build("Reused", "Greeting"), "Second");
  // The same storage rewritten in place while it is the entry in force.
  std::memcpy(reused + sizeof "VEK_MSGCATALOG_PATH=" - 1, _first.c_str(),
              _first.string().size() + 1);
  EXPECT_EQ(Build("Reused", "Greeting"), "First");
  SetPath(_first.string());  // the fixture's environment no longer names the buffers
}

// Past the budget of missing names, a name still in use stays remembered
// while names not looked up again are forgotten and looked for anew: the
// remembered names are not all dropped at once. Both catalogs appear after
// their names were remembered missing, so a lookup that searches again
// finds them.
TEST_F(VEKSystemMsgCatalog, KeepsMissingNamesInUsePastTheBudget) {
  EXPECT_EQ(Build("Cold", "Greeting"), "Greeting");
  EXPECT_EQ(Build("Hot", "Greeting"), "Greeting");
  Write(_first / "Hot.nls", "Greeting = \"Hot\";\n");
  Write(_first / "Cold.nls", "Greeting = \"Cold\";\n");
  for (int i = 0; i < 20000; ++i) {
    const std::string name = "Passing" + std::to_string(i);
    ASSERT_EQ(Build(name, "Greeting"), "Greeting") << name;
    if (i % 16 == 0) {
      ASSERT_EQ(Build("Hot", "Greeting"), "Greeting") << "a name in use was forgotten, " << i;
    }
  }
  EXPECT_EQ(Build("Cold", "Greeting"), "Cold") << "the missing names grow without bound";
}

// The catalogs a thread uses over and over (here two, alternating) follow
// what other threads did meanwhile: catalogs read after them (which move the
// cache's entries), a search path changed and taken in by another thread, and
// one changed and changed back, which leaves the environment's entry as it
// was (setenv keeps the strings of values it has seen) yet reads files again.
TEST_F(VEKSystemMsgCatalog, FollowsOtherThreadsAfterItsLastCatalogs) {
  Write(_first / "Kept.nls", "Greeting = \"Kept first\";\n");
  Write(_first / "Next.nls", "Greeting = \"Next first\";\n");
  Write(_second / "Kept.nls", "Greeting = \"Kept second\";\n");
  Write(_second / "Next.nls", "Greeting = \"Next second\";\n");
  const auto onAnotherThread = [](auto iWork) { std::thread(iWork).join(); };
  const auto useBoth = [](const char* iKept, const char* iNext) {
    for (int i = 0; i < 4; ++i) {
      ASSERT_EQ(Build("Kept", "Greeting"), iKept);
      ASSERT_EQ(Build("Next", "Greeting"), iNext);
    }
  };
  useBoth("Kept first", "Next first");

  onAnotherThread([this] {
    for (int i = 0; i < 100; ++i) {
      const std::string name = "Many" + std::to_string(i);
      Write(_first / (name + ".nls"), "Greeting = \"" + name + "\";\n");
      ASSERT_EQ(Build(name, "Greeting"), name);
    }
  });
  useBoth("Kept first", "Next first");

  const std::string first = _first.string();
  const std::string second = _second.string();
  onAnotherThread([&second] {
    SetPath(second);
    ASSERT_EQ(Build("Other", "Greeting"), "Greeting");
  });
  useBoth("Kept second", "Next second");

  SetPath(first);
  useBoth("Kept first", "Next first");
  onAnotherThread([this, &first, &second] {
    SetPath(second);
    ASSERT_EQ(Build("Other", "Greeting"), "Greeting");
    Write(_first / "Kept.nls", "Greeting = \"Kept first, rewritten\";\n");
    Write(_first / "Next.nls", "Greeting = \"Next first, rewritten\";\n");
    SetPath(first);
    ASSERT_EQ(Build("Other", "Greeting"), "Greeting");
  });
  useBoth("Kept first, rewritten", "Next first, rewritten");
}

// Lookups from several threads at once, of catalogs found and of more
// missing catalogs than the cache remembers, each give their own answer.
TEST_F(VEKSystemMsgCatalog, AnswersSeveralThreadsAtOnce) {
  Write(_first / "Shared.nls", "Greeting = \"Hello\";\n");
  Write(_second / "Other.nls", "Greeting = \"Hi\";\n");
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([t, &wrong] {
      for (int i = 0; i < 500; ++i) {
        const std::string missing = "Missing" + std::to_string(t) + "_" + std::to_string(i);
        if (Build("Shared", "Greeting") != "Hello") ++wrong;
        if (Build(missing, "Greeting") != "Greeting") ++wrong;
        if (Build("Other", "Greeting") != "Hi") ++wrong;
      }
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
