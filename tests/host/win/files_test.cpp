// The core's files on Windows: the settings and progress store, atomic saves,
// the books' export and the paths, all in a home folder whose name has
// Persian letters and spaces. Names on disk are checked through the wide API
// with UTF-16 literals, so a name mangled on its way through a code page
// cannot pass for the right one.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <filesystem>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "core/books.h"
#include "core/fileio.h"
#include "core/paths.h"
#include "core/store.h"
#include "core/u8path.h"
#include "platform/downloads.h"
#include "platform/win/utf16.h"

namespace fs = std::filesystem;
using vl::win::toUtf8;
using vl::win::toWide;

namespace {

// "خانهٔ من" ("my home") with a space, as a learner's profile folder may be named.
const std::wstring kPersianHome = L"\u062e\u0627\u0646\u0647\u0654 \u0645\u0646";

// Gives each test a fresh, empty home folder and holds its name twice: whome_ in UTF-16 for direct
// Windows calls, home_ in UTF-8 for the code under test. Writing through one and looking through
// the other is what exposes a mangled name.
class PersianHome : public ::testing::Test {
 public:
  void SetUp() override {
    // The counter makes a new name for each SetUp, which matters because one test calls SetUp
    // again for each of its cases. The process id separates programs that run side by side.
    static int counter = 0;
    wchar_t temp[MAX_PATH + 1];
    ASSERT_GT(GetTempPathW(MAX_PATH + 1, temp), 0u);
    // GetTempPathW returns a path that ends in a backslash, so none is added here.
    whome_ = std::wstring(temp) + kPersianHome + L" vl-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
             std::to_wstring(++counter);
    ASSERT_TRUE(CreateDirectoryW(whome_.c_str(), nullptr));
    home_ = toUtf8(whome_);
  }
  void TearDown() override {
    std::error_code ec;
    // Windows refuses to delete a read-only file, so the attributes are reset before the folder is
    // removed. The error code versions keep a failed cleanup from throwing.
    for (const auto& e : fs::recursive_directory_iterator(whome_, ec))
      SetFileAttributesW(e.path().c_str(), FILE_ATTRIBUTE_NORMAL);
    fs::remove_all(whome_, ec);
  }
  // The file `name` (UTF-16) in the home folder exists, by its wide name.
  bool existsW(const std::wstring& name) const {
    return GetFileAttributesW((whome_ + L"\\" + name).c_str()) != INVALID_FILE_ATTRIBUTES;
  }
  std::string path(const std::string& name) const { return home_ + "\\" + name; }
  void put(const std::string& name, const std::string& text) {
    HANDLE h = CreateFileW(toWide(path(name)).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    // A failed assertion here leaves only put(), not the test that called it.
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD n = 0;
    WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &n, nullptr);
    CloseHandle(h);
  }
  // An unreadable or absent file gives "<missing>", which the tests can compare like any other
  // content.
  std::string get(const std::string& name) { return vl::readFile(path(name)).value_or("<missing>"); }
  std::set<std::string> names() const {
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator(whome_)) out.insert(vl::utf8FromPath(e.path().filename()));
    return out;
  }
  // Looks for the ".tmp-" mark in the names directly inside the home folder; subfolders are not
  // searched.
  bool anyTemporary() const {
    for (const auto& n : names())
      if (n.find(".tmp-") != std::string::npos) return true;
    return false;
  }
  std::wstring whome_;
  std::string home_;
};

// Sets an environment variable (UTF-8 value) for one test.
class ScopedEnv {
 public:
  // An empty value removes the variable for the scope instead of setting it to nothing.
  ScopedEnv(const wchar_t* name, const std::string& value) : name_(name) {
    DWORD n = GetEnvironmentVariableW(name, nullptr, 0);
    if (n > 0) {
      // The first call counts the terminating null and the second does not, hence two resizes: for
      // "abc" they give 4 and then 3. A variable that exists but is empty gives 1 and then 0, and
      // still counts as present.
      saved_.resize(n);
      saved_.resize(GetEnvironmentVariableW(name, saved_.data(), n));
      had_ = true;
    }
    SetEnvironmentVariableW(name, value.empty() ? nullptr : toWide(value).c_str());
  }
  ~ScopedEnv() { SetEnvironmentVariableW(name_, had_ ? saved_.c_str() : nullptr); }

 private:
  // Only the pointer is kept and the destructor uses it again, so the name must outlive the
  // object; the tests pass literals.
  const wchar_t* name_;
  std::wstring saved_;
  bool had_ = false;
};

}  // namespace

TEST_F(PersianHome, SettingsAndProgressRoundTripUnderTheirOwnNames) {
  ScopedEnv profile(L"USERPROFILE", home_);
  ASSERT_EQ(vl::homeDir(), home_);
  vl::Store store(vl::homeDir());
  store.loadConfig();
  store.loadProgress();
  EXPECT_EQ(store.bridgeSaveSettings(R"({"theme":"ocean","learning_lang":"fr"})"), R"({"status":"ok"})");
  EXPECT_EQ(store.bridgeSaveProgress(R"({"entries":{"き":{"learned":true,"stars":3,"last_score":91}}})"),
            R"({"status":"ok"})");
  EXPECT_TRUE(existsW(L".velmora_language_config.json"));
  EXPECT_TRUE(existsW(L".velmora_language_progress.json"));
  // Comparing the whole set of names also shows that the saves left no temporary file behind.
  EXPECT_EQ(names(), (std::set<std::string>{".velmora_language_config.json", ".velmora_language_progress.json"}));

  // A second store starts without the first one's memory, so what it holds must have come from the
  // disk.
  vl::Store again(home_);
  again.loadConfig();
  again.loadProgress();
  // The saved settings named no value for the second field, so "server" is supplied by the store.
  EXPECT_EQ(again.config(), (vl::Config{"ocean", "server", "fr"}));
  EXPECT_EQ(*again.progress(), *store.progress());
  EXPECT_NE(get(".velmora_language_progress.json").find("\"\xE3\x81\x8D\""), std::string::npos) << "き in UTF-8";
}

TEST_F(PersianHome, PathsFromTheEnvironmentKeepTheirLetters) {
  {
    ScopedEnv profile(L"USERPROFILE", home_);
    ScopedEnv local(L"LOCALAPPDATA", home_ + "\\AppData\\Local");
    EXPECT_EQ(vl::homeDir(), home_);
    EXPECT_EQ(vl::dataDir(), home_ + "\\AppData\\Local\\VelmoraLanguage");
    EXPECT_EQ(vl::configPathIn(vl::homeDir()), home_ + "\\.velmora_language_config.json");
    // A home path that already ends in a backslash must not get a second one.
    EXPECT_EQ(vl::progressPathIn(home_ + "\\"), home_ + "\\.velmora_language_progress.json");
    const auto folders = vl::downloadFolders();
    ASSERT_GE(folders.size(), 2u);
    // Only the last two folders are checked, in this order, so Downloads is preferred to the home
    // folder; entries before them are left open.
    EXPECT_EQ(folders[folders.size() - 2], home_ + "\\Downloads");
    EXPECT_EQ(folders.back(), home_);
    // The home folder is empty at this point, so AppData and Local have to be created along the
    // way.
    EXPECT_TRUE(vl::makeDirs(vl::dataDir()));
    EXPECT_EQ(GetFileAttributesW((whome_ + L"\\AppData\\Local\\VelmoraLanguage").c_str()) & FILE_ATTRIBUTE_DIRECTORY,
              static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
  }
  {
    // Without LOCALAPPDATA the system's local application data folder.
    ScopedEnv local(L"LOCALAPPDATA", "");
    const std::string data = vl::dataDir();
    // 16 is the length of "\VelmoraLanguage". Asking for more than that keeps the subtraction from
    // wrapping around and demands a folder in front of the name.
    EXPECT_TRUE(data.size() > 16 && data.substr(data.size() - 16) == "\\VelmoraLanguage") << data;
    EXPECT_NE(data.find(':'), std::string::npos) << "an absolute path: " << data;
  }
}

// What each kind of thing at the path does to a save and to a read.
TEST_F(PersianHome, AtomicSavesAndReads) {
  struct Case {
    const char* what;
    std::function<void(PersianHome&, const std::string& path)> setUp;
    bool saved;                // writeFileAtomic's result
    std::string after;         // the content read back afterwards ("<missing>" when there is none)
    const char* errorContains;  // in the failure's message
  } cases[] = {
      {"nothing there", [](auto&, auto&) {}, true, "new", ""},
      {"a previous file", [](auto& t, auto&) { t.put("f.json", "old"); }, true, "new", ""},
      {"a hidden previous file stays hidden",
       [](auto& t, auto& p) {
         t.put("f.json", "old");
         SetFileAttributesW(toWide(p).c_str(), FILE_ATTRIBUTE_HIDDEN);
       },
       true, "new", ""},
      {"a read-only file is left as it is",
       [](auto& t, auto& p) {
         t.put("f.json", "old");
         SetFileAttributesW(toWide(p).c_str(), FILE_ATTRIBUTE_READONLY);
       },
       false, "old", "f.json"},
      {"a folder is no file", [](auto&, auto& p) { CreateDirectoryW(toWide(p).c_str(), nullptr); }, false, "<missing>",
       "not a regular file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Worked out anew in each round, because the SetUp at the end of the loop changes home_.
    const std::string path = this->path("f.json");
    c.setUp(*this, path);
    // Taken after the case's setup and before the save, so that the hidden and read-only bits can
    // be compared. With nothing there the call gives INVALID_FILE_ATTRIBUTES, and that comparison
    // is skipped, as it is for a folder.
    const DWORD before = GetFileAttributesW(toWide(path).c_str());
    std::string error;
    EXPECT_EQ(vl::writeFileAtomic(path, "new", 0644, &error), c.saved) << error;
    EXPECT_EQ(get("f.json"), c.after);
    if (c.saved) {
      EXPECT_TRUE(error.empty());
    } else {
      EXPECT_NE(error.find(c.errorContains), std::string::npos) << error;
      EXPECT_NE(error.find(home_), std::string::npos) << "the message names the path: " << error;
    }
    const DWORD after = GetFileAttributesW(toWide(path).c_str());
    if (before != INVALID_FILE_ATTRIBUTES && !(before & FILE_ATTRIBUTE_DIRECTORY)) {
      EXPECT_EQ(after & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY),
                before & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY));
    }
    EXPECT_FALSE(anyTemporary());
    // Swaps in a new home folder so that no case sees the files of the one before. The last SetUp
    // is matched by the TearDown that the test framework runs itself.
    TearDown();
    SetUp();
  }
}

TEST_F(PersianHome, ReadsRefuseWhatIsNotAFileOfOurs) {
  put("big.json", std::string(2048, 'x'));
  CreateDirectoryW((whome_ + L"\\folder.json").c_str(), nullptr);
  // Besides ordinary files the table holds device names and a pipe path. Windows has long reserved
  // names such as CON even with an extension, so "con.json" inside the home folder must be refused
  // as well.
  struct Case {
    std::string path;
    vl::FileRead::Kind kind;
    const char* reason;
  } cases[] = {
      {path("big.json"), vl::FileRead::Refused, "larger than 1024 bytes"},
      {path("folder.json"), vl::FileRead::Refused, "not a regular file"},
      {path("none.json"), vl::FileRead::Missing, ""},
      {path("no folder\\none.json"), vl::FileRead::Missing, ""},
      {"NUL", vl::FileRead::Refused, "not a regular file"},
      {path("con.json"), vl::FileRead::Refused, "not a regular file"},
      {"\\\\.\\pipe\\velmora-test", vl::FileRead::Refused, "not a regular file"},
  };
  for (const auto& c : cases) {
    auto r = vl::readRegularFile(c.path, 1024);
    EXPECT_EQ(r.kind, c.kind) << c.path;
    EXPECT_EQ(r.reason, c.reason) << c.path;
  }
  // The same file is read whole when no limit is passed, so the refusal above came from the 1024
  // bytes and not from the file.
  EXPECT_EQ(vl::readRegularFile(path("big.json")).text.size(), 2048u);
}

TEST_F(PersianHome, OnlyStaleTemporariesOfTheProgramAreRemoved) {
  const std::string target = path(".velmora_language_progress.json");
  put(".velmora_language_progress.json", "{}");
  // A temporary's name is a dot, the target's name, ".tmp-" and six letters or digits.
  const char* stale[] = {"..velmora_language_progress.json.tmp-Ab12cd"};
  // Each name fails one condition: the first is too recent, the second has eight characters at its
  // end, the third has signs among its six, and the fourth belongs to another target.
  const char* kept[] = {"..velmora_language_progress.json.tmp-young1", "..velmora_language_progress.json.tmp-toolong1",
                        "..velmora_language_progress.json.tmp-a_b-cd", ".other.json.tmp-Ab12cd"};
  auto age = [&](const char* name, int seconds) {
    HANDLE h = CreateFileW(toWide(path(name)).c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE) << name;
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER t{{now.dwLowDateTime, now.dwHighDateTime}};
    // File times count units of 100 nanoseconds, 10000000 to the second. An hour is 36000000000 of
    // them, more than 32 bits hold, so the two halves are joined before subtracting.
    t.QuadPart -= static_cast<ULONGLONG>(seconds) * 10000000ull;
    FILETIME then{t.LowPart, t.HighPart};
    SetFileTime(h, nullptr, nullptr, &then);
    CloseHandle(h);
  };
  for (const char* n : stale) {
    put(n, "x");
    age(n, 3600);
  }
  for (const char* n : kept) {
    put(n, "x");
    // The young file keeps its current time. The others are made an hour old, so only their names
    // can save them.
    if (std::string(n).find("young") == std::string::npos) age(n, 3600);
  }
  EXPECT_EQ(vl::removeStaleTemporaries(target), 1);
  for (const char* n : stale) EXPECT_EQ(names().count(n), 0u) << n;
  for (const char* n : kept) EXPECT_EQ(names().count(n), 1u) << n;
}

TEST_F(PersianHome, BooksGoToDownloadsOrTheHomeFolder) {
  const std::string book = "%PDF-fr" + std::string(300000, 'x');
  // The view points into book, which therefore has to outlive the calls that use it.
  auto lookup = [&](const std::string& name) -> std::optional<std::string_view> {
    if (name == "books/kana-tovari-book-fr.pdf") return std::string_view(book);
    return std::nullopt;
  };
  auto folders = [&] { return std::vector<std::string>{home_ + "\\Downloads", home_}; };
  // No Downloads folder: the home folder.
  auto reply = nlohmann::json::parse(vl::downloadPDFFor("fr", lookup, folders));
  EXPECT_EQ(reply["path"], home_ + "\\velmora-french-vocabulary.pdf");
  EXPECT_TRUE(existsW(L"velmora-french-vocabulary.pdf"));
  // With one, the book goes there, and a second save replaces the first.
  ASSERT_TRUE(CreateDirectoryW((whome_ + L"\\Downloads").c_str(), nullptr));
  for (int i = 0; i < 2; ++i) {
    reply = nlohmann::json::parse(vl::downloadPDFFor("fr", lookup, folders));
    EXPECT_EQ(reply["status"], "ok");
    EXPECT_EQ(reply["path"], home_ + "\\Downloads\\velmora-french-vocabulary.pdf");
    EXPECT_EQ(vl::readFile(reply["path"]).value_or(""), book);
  }
  // The first folder does not exist, so the choice falls to the next in the list.
  EXPECT_EQ(vl::chooseFolder({home_ + "\\none", home_}), home_);
  // A missing book is an error reply, and nothing is written.
  reply = nlohmann::json::parse(vl::downloadPDFFor("en", lookup, folders));
  EXPECT_TRUE(reply.contains("error"));
  EXPECT_FALSE(existsW(L"Downloads\\velmora-english-vocabulary.pdf"));
}

// Run by the windows_full_disk test alone: wine_run.sh starts the program
// with a limit on the size of the files it writes (VL_FULL_DISK_LIMIT_KB),
// and a write past it fails as on a full disk.
TEST_F(PersianHome, FullDiskKeepsThePreviousFileAndLeavesNoTemporary) {
  const char* limit = std::getenv("VL_FULL_DISK_LIMIT_KB");
  if (!limit) GTEST_SKIP() << "needs the file size limit of the windows_full_disk test";
  // Goes 64 KB past the limit: with a limit of 1024 it is 1088 * 1024 = 1114112 bytes.
  const size_t tooBig = (std::strtoul(limit, nullptr, 10) + 64) * 1024;

  std::string error;
  // The small save must succeed first, so there is a previous file for the failed one to spare.
  ASSERT_TRUE(vl::writeFileAtomic(path("book.pdf"), "old", 0644, &error)) << error;
  EXPECT_FALSE(vl::writeFileAtomic(path("book.pdf"), std::string(tooBig, 'x'), 0644, &error));
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
  EXPECT_EQ(get("book.pdf"), "old");
  EXPECT_FALSE(anyTemporary());

  // The store: the change stays in memory, the file as it was, and the page
  // is told the save failed.
  vl::Store store(home_);
  put(".velmora_language_progress.json", R"({"entries":{"ア":{"learned":true}}})");
  store.loadProgress();
  std::string entries;
  // The running number keeps the keys distinct, so no entry replaces another. Even a limit of 0
  // asks for 65536 bytes, and at 20 bytes or fewer for each of the early entries that is over 3000
  // of them, well above the 1000 checked below.
  for (int i = 0; entries.size() < tooBig; ++i)
    entries += (i ? "," : "") + std::string("\"k") + std::to_string(i) + "\":{\"stars\":1}";
  const std::string reply = store.bridgeSaveProgress("{\"entries\":{" + entries + "}}");
  EXPECT_NE(reply.find("\"error\":\"cannot write"), std::string::npos) << reply;
  EXPECT_GT(store.progress()->size(), 1000u);
  EXPECT_EQ(get(".velmora_language_progress.json"), R"({"entries":{"ア":{"learned":true}}})");
  EXPECT_FALSE(anyTemporary());
}
