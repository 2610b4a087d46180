// Saving the embedded books into a temporary home folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "core/books.h"
#include "core/bridge.h"
#include "core/fileio.h"

namespace fs = std::filesystem;

namespace {

// Distinct contents per book, the French one larger than a write buffer.
const std::map<std::string, std::string> kBooks = {
    {"books/kana-tovari-book.pdf", "%PDF-kana"},
    {"books/kana-tovari-book-ja.pdf", "%PDF-ja"},
    {"books/kana-tovari-book-en.pdf", "%PDF-en"},
    {"books/kana-tovari-book-fr.pdf", "%PDF-fr" + std::string(300000, 'x')},
};

// The views point into kBooks, which lives for the whole run, so they stay valid after the call. A
// name that is not in the map gives nullopt, the answer for a book that is not carried.
std::optional<std::string_view> lookup(const std::string& name) {
  auto it = kBooks.find(name);
  if (it == kBooks.end()) return std::nullopt;
  return std::string_view(it->second);
}

// Gives each test a fresh home folder of its own. The Downloads path is only named here, not
// created, so each test decides whether it is a folder, a file or absent.
class BookHome : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/vl-books-XXXXXX";
    home_ = mkdtemp(tmpl);
    downloads_ = home_ + "/Downloads";
  }
  // One test takes the write permission off Downloads. It is given back first, since a file left
  // in there could not be deleted otherwise.
  void TearDown() override {
    ::chmod(downloads_.c_str(), 0755);
    fs::remove_all(home_);
  }
  // The order is the order of preference: Downloads, then the home folder itself. The path is
  // captured by copy, so the function does not depend on the fixture.
  vl::FolderList folders() const {
    return [home = home_] { return std::vector<std::string>{home + "/Downloads", home}; };
  }
  static nlohmann::json parse(const std::string& reply) { return nlohmann::json::parse(reply); }
  // Directory order is unspecified, so the names are sorted before they are compared. Hidden and
  // temporary files are listed too, which lets an exact comparison catch leftovers.
  static std::vector<std::string> entries(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string home_, downloads_;
};

}  // namespace

TEST_F(BookHome, FrenchBookGoesToDownloadsAndASecondSaveReplacesIt) {
  fs::create_directory(downloads_);
  const std::string want = downloads_ + "/velmora-french-vocabulary.pdf";
  std::ofstream(want) << "an older, different file that is longer than nothing at all";
  // The first pass replaces a file the program did not write, the second replaces the book saved
  // by the first.
  for (int i = 0; i < 2; ++i) {
    std::string reply = vl::downloadPDFFor("fr", lookup, folders());
    // The whole text is compared, so this also fixes the order of the keys and shows that
    // replacing an ordinary file adds no further key.
    EXPECT_EQ(reply, R"({"path":")" + want + R"(","status":"ok"})");
    EXPECT_EQ(vl::readFile(want), kBooks.at("books/kana-tovari-book-fr.pdf"));
    EXPECT_EQ(entries(downloads_), std::vector<std::string>{"velmora-french-vocabulary.pdf"}) << "no copy, no temporary file";
  }
  struct stat st {};
  ASSERT_EQ(::stat(want.c_str(), &st), 0);
  // The mask drops the file type bits and keeps the permissions: the owner may write, everyone may
  // read.
  EXPECT_EQ(st.st_mode & 0777, 0644u);
}

// Codes are matched exactly: "de", the empty code and the upper-case "FR" all end at the Japanese
// book.
TEST_F(BookHome, LanguageCodesPickTheirBookSavedUnderANameSayingWhatItIs) {
  fs::create_directory(downloads_);
  struct Case {
    const char* lang;
    const char* carried;
    const char* saved;
  };
  const Case cases[] = {
      {"ja", "kana-tovari-book-ja.pdf", "velmora-japanese-vocabulary.pdf"},
      {"en", "kana-tovari-book-en.pdf", "velmora-english-vocabulary.pdf"},
      {"fr", "kana-tovari-book-fr.pdf", "velmora-french-vocabulary.pdf"},
      {"de", "kana-tovari-book-ja.pdf", "velmora-japanese-vocabulary.pdf"},
      {"", "kana-tovari-book-ja.pdf", "velmora-japanese-vocabulary.pdf"},
      {"FR", "kana-tovari-book-ja.pdf", "velmora-japanese-vocabulary.pdf"},
  };
  // Four of the six cases write the same Japanese file, so the loop leaves three files; the
  // workbook saved after it makes the four listed at the end.
  for (auto [lang, carried, saved] : cases) {
    auto reply = parse(vl::downloadPDFFor(lang, lookup, folders()));
    EXPECT_EQ(reply["path"], downloads_ + "/" + saved) << lang;
    EXPECT_EQ(vl::readFile(downloads_ + "/" + saved), kBooks.at(std::string("books/") + carried)) << lang;
  }
  EXPECT_EQ(parse(vl::downloadPDF(lookup, folders()))["path"], downloads_ + "/velmora-kana-workbook.pdf");
  EXPECT_EQ(vl::readFile(downloads_ + "/velmora-kana-workbook.pdf"), "%PDF-kana");
  // Only the four saved names are in the folder: no carried name, no temporary file.
  EXPECT_EQ(entries(downloads_), (std::vector<std::string>{"velmora-english-vocabulary.pdf", "velmora-french-vocabulary.pdf",
                                                           "velmora-japanese-vocabulary.pdf", "velmora-kana-workbook.pdf"}));
}

TEST(BookNames, TheSavedNameSaysWhichBookItIs) {
  const std::pair<const char*, const char*> cases[] = {
      {"kana-tovari-book.pdf", "velmora-kana-workbook.pdf"},
      {"kana-tovari-book-ja.pdf", "velmora-japanese-vocabulary.pdf"},
      {"kana-tovari-book-en.pdf", "velmora-english-vocabulary.pdf"},
      {"kana-tovari-book-fr.pdf", "velmora-french-vocabulary.pdf"},
      {"other.pdf", "other.pdf"},
  };
  for (auto [carried, saved] : cases) EXPECT_EQ(vl::savedBookName(carried), saved) << carried;
}

// The null argument reaches the function as an empty string, which picks the Japanese book.
// Downloads was never created in this test, so the path is in the home folder.
TEST_F(BookHome, BridgeCallWithoutALanguageSavesTheJapaneseBook) {
  vl::Bridge bridge;
  bridge.bindTyped("vlDownloadPDFFor", [this](std::string lang) { return vl::downloadPDFFor(lang, lookup, folders()); });
  auto r = bridge.call("vlDownloadPDFFor", nlohmann::json::array({nullptr}));
  ASSERT_TRUE(r.ok);
  // The reply travels as a JSON string holding the JSON reply text.
  EXPECT_EQ(parse(nlohmann::json::parse(r.value).get<std::string>())["path"], home_ + "/velmora-japanese-vocabulary.pdf");
}

TEST_F(BookHome, WithoutDownloadsTheBookGoesToTheHomeFolder) {
  // Something exists at the Downloads path here, so a check for existence alone would choose it
  // wrongly.
  std::ofstream(downloads_) << "a file named Downloads is not a folder";
  auto reply = parse(vl::downloadPDF(lookup, folders()));
  EXPECT_EQ(reply["status"], "ok");
  EXPECT_EQ(reply["path"], home_ + "/velmora-kana-workbook.pdf");
  EXPECT_EQ(vl::readFile(home_ + "/velmora-kana-workbook.pdf"), "%PDF-kana");
}

TEST_F(BookHome, TheDesktopDownloadFolderComesFirst) {
  fs::create_directory(downloads_);
  fs::create_directory(home_ + "/Téléchargements");
  // Three candidates in order of preference; with all of them present, the first must win.
  auto list = [this] { return std::vector<std::string>{home_ + "/Téléchargements", downloads_, home_}; };
  EXPECT_EQ(parse(vl::downloadPDFFor("en", lookup, list))["path"], home_ + "/Téléchargements/velmora-english-vocabulary.pdf");
  // A configured folder that is gone falls back to Downloads.
  fs::remove(home_ + "/Téléchargements/velmora-english-vocabulary.pdf");
  // fs::remove deletes a directory only when it is empty, so the saved book had to go first.
  fs::remove(home_ + "/Téléchargements");
  EXPECT_EQ(parse(vl::downloadPDFFor("en", lookup, list))["path"], downloads_ + "/velmora-english-vocabulary.pdf");
}

TEST_F(BookHome, FailedSavesReplyWithTheErrorAndLeaveNothingBehind) {
  fs::create_directory(downloads_);
  // The target name is taken by a folder: the rename fails after the data was written.
  fs::create_directory(downloads_ + "/velmora-french-vocabulary.pdf");
  auto reply = parse(vl::downloadPDFFor("fr", lookup, folders()));
  ASSERT_TRUE(reply.contains("error")) << reply;
  // The error is the only key: a failed save reports neither a path nor a status.
  EXPECT_EQ(reply.size(), 1u);
  EXPECT_NE(reply["error"].get<std::string>().find(downloads_ + "/velmora-french-vocabulary.pdf"), std::string::npos) << reply;
  // The one name left is the blocking folder itself.
  EXPECT_EQ(entries(downloads_), std::vector<std::string>{"velmora-french-vocabulary.pdf"}) << "no stray temporary file";

  // A folder the learner may not write into (only meaningful without root's rights).
  if (::geteuid() != 0) {
    // The blocking folder goes away first, so that the missing write permission is the only reason
    // left to fail.
    fs::remove(downloads_ + "/velmora-french-vocabulary.pdf");
    ::chmod(downloads_.c_str(), 0555);
    reply = parse(vl::downloadPDFFor("fr", lookup, folders()));
    // The home folder comes next in the list and is writable, yet the reply is an error: a folder
    // that exists but refuses the file is not skipped for the next one.
    EXPECT_NE(reply.value("error", "").find("Permission denied"), std::string::npos) << reply;
    EXPECT_TRUE(fs::is_empty(downloads_));
  }

  // A book missing from the executable.
  auto none = [](const std::string&) -> std::optional<std::string_view> { return std::nullopt; };
  EXPECT_EQ(vl::downloadPDF(none, folders()), R"({"error":"PDF not embedded"})");
  // No home folder at all.
  EXPECT_EQ(parse(vl::downloadPDF(lookup, [] { return std::vector<std::string>{}; })).count("error"), 1u);
}

// A link at the book's name is never written through. In the learner's own
// folder it is replaced by the book (and the reply says so); in a shared
// folder with the sticky bit, another user's link cannot be replaced, and
// the save fails without touching the file the link names.
TEST_F(BookHome, ALinkAtTheBooksNameIsReplacedOrRefusedNeverFollowed) {
  // The link's target. Its text must be the same after every save, which shows that nothing was
  // written through the link.
  const std::string notes = home_ + "/notes.txt";
  std::ofstream(notes) << "my notes";
  fs::create_directory(downloads_);
  const std::string book = downloads_ + "/velmora-japanese-vocabulary.pdf";
  fs::create_symlink(notes, book);
  auto reply = parse(vl::downloadPDFFor("ja", lookup, folders()));
  EXPECT_EQ(reply, (nlohmann::json{{"path", book}, {"replaced_link", notes}, {"status", "ok"}}));
  EXPECT_EQ(reply.dump().find("\"path\""), 1u);  // path first, status last
  EXPECT_EQ(vl::readFile(notes).value_or(""), "my notes");
  // symlink_status looks at the name itself. A plain status would follow a link and report the
  // regular file behind it.
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(book)));
  EXPECT_EQ(vl::readFile(book).value_or(""), "%PDF-ja");

  // The shared folder: the link belongs to another user (nobody), the
  // learner is a third ordinary user. Needs root to set the owners up.
  if (geteuid() != 0) GTEST_SKIP() << "setting up two other users' files needs root";
  const std::string shared = home_ + "/shared";
  fs::create_directory(shared);
  // mkdtemp makes the folder with mode 0700, which would keep the other user from even reaching
  // the shared folder inside.
  chmod(home_.c_str(), 0755);
  // Everyone may create files here, but with the sticky bit only the owner of an entry or of the
  // folder, or root, may rename over it or delete it.
  chmod(shared.c_str(), 01777);
  const std::string planted = shared + "/velmora-japanese-vocabulary.pdf";
  fs::create_symlink(notes, planted);
  // lchown changes the owner of the link itself; chown would follow it to the notes.
  ASSERT_EQ(lchown(planted.c_str(), 65534, 65534), 0);
  // The notes now belong to the user who saves, so file permissions would allow a write through
  // the link. Unchanged text therefore proves that the link was not followed.
  ASSERT_EQ(chown(notes.c_str(), 65533, 65533), 0);
  int pipes[2];
  ASSERT_EQ(pipe(pipes), 0);
  // Giving up root cannot be undone, so a child process does it and sends the reply back through
  // the pipe. The parent stays root for the checks and the cleanup.
  pid_t child = fork();
  if (child == 0) {
    close(pipes[0]);
    // The group is changed first, because after setuid the process no longer has the right to
    // change it.
    std::string out = setgid(65533) == 0 && setuid(65533) == 0
                          ? vl::downloadPDFFor("ja", lookup, [&] { return std::vector<std::string>{shared, home_}; })
                          : "could not become an ordinary user";
    (void)!write(pipes[1], out.data(), out.size());
    // Ends the child at once, so that it neither runs on into the parent's checks nor removes the
    // home folder in TearDown.
    _exit(0);
  }
  // The loop below ends only when every write end is closed, the parent's own copy included.
  close(pipes[1]);
  std::string out;
  char buf[512];
  ssize_t n;
  while ((n = read(pipes[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
  close(pipes[0]);
  waitpid(child, nullptr, 0);
  // If the child could not change its user, its text is not JSON and the parse throws, which fails
  // the test.
  reply = parse(out);
  ASSERT_TRUE(reply.contains("error")) << out;
  EXPECT_NE(reply["error"].get<std::string>().find("Operation not permitted"), std::string::npos) << out;
  EXPECT_EQ(vl::readFile(notes).value_or(""), "my notes");
  EXPECT_TRUE(fs::is_symlink(planted));
  for (const auto& name : entries(shared)) EXPECT_EQ(name.find(".tmp-"), std::string::npos) << name;
}
