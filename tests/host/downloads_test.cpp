// The desktop's download folder from user-dirs.dirs, in a temporary home.
// GLib reads the home folder once per process, so this is its own program.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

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
