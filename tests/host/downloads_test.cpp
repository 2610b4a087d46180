// The desktop's download folder from user-dirs.dirs, in a temporary home,
// and the books carried in the executable. GLib reads the home folder once
// per process, so this is its own program.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "core/books.h"
#include "core/embedded.h"
#include "core/fileio.h"
#include "platform/downloads.h"

namespace fs = std::filesystem;

TEST(DownloadFolders, FollowUserDirsThenDownloadsThenHome) {
  char tmpl[] = "/tmp/vl-xdg-XXXXXX";
  const std::string home = mkdtemp(tmpl);
  fs::create_directories(home + "/.config");
  std::ofstream(home + "/.config/user-dirs.dirs") << "XDG_DOWNLOAD_DIR=\"$HOME/Téléchargements\"\n";
  ::setenv("HOME", home.c_str(), 1);
  ::unsetenv("USERPROFILE");
  ::unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(vl::downloadFolders(),
            (std::vector<std::string>{home + "/Téléchargements", home + "/Downloads", home}));
  fs::remove_all(home);
}

// The books the program carries are the generated files, and the French one
// lands whole in a temporary home's Downloads folder.
TEST(EmbeddedBooks, AreTheGeneratedFilesAndSaveWhole) {
  for (const char* name : {"kana-tovari-book.pdf", "kana-tovari-book-ja.pdf", "kana-tovari-book-en.pdf", "kana-tovari-book-fr.pdf"}) {
    auto carried = vl::embeddedFile(vl::embeddedBookName(name));
    ASSERT_TRUE(carried) << name;
    EXPECT_EQ(std::string(*carried), vl::readFile(std::string(VL_BOOK_DIR) + "/" + name).value_or("")) << name;
    EXPECT_EQ(carried->substr(0, 5), "%PDF-") << name;
  }
  char tmpl[] = "/tmp/vl-home-XXXXXX";
  const std::string home = mkdtemp(tmpl);
  fs::create_directory(home + "/Downloads");
  const vl::BookLookup books = [](const std::string& n) { return vl::embeddedFile(n); };
  const std::string reply = vl::downloadPDFFor("fr", books, [&] { return std::vector<std::string>{home + "/Downloads", home}; });
  const std::string path = home + "/Downloads/velmora-french-vocabulary.pdf";
  EXPECT_EQ(reply, R"({"path":")" + path + R"(","status":"ok"})");
  EXPECT_EQ(fs::file_size(path), vl::embeddedFile("books/kana-tovari-book-fr.pdf")->size());
  fs::remove_all(home);
}
