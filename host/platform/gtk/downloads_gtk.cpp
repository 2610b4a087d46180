#include "platform/downloads.h"

#include <glib.h>

#include <filesystem>

#include "core/paths.h"

namespace vl {

std::vector<std::string> downloadFolders() {
  const std::string home = homeDir();
  if (home.empty()) return {};
  std::vector<std::string> folders;
  // Re-read user-dirs.dirs so a folder renamed while the program runs is followed.
  g_reload_user_special_dirs_cache();
  if (const char* desktop = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD); desktop && *desktop)
    folders.emplace_back(desktop);
  folders.push_back((std::filesystem::path(home) / "Downloads").string());
  folders.push_back(home);
  return folders;
}

}  // namespace vl
