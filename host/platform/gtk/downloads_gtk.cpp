#include "platform/downloads.h"

#include <glib.h>

#include <filesystem>

#include "core/paths.h"

namespace vl {

std::vector<std::string> downloadFolders() {
  const std::string home = homeDir();
  if (home.empty()) return {};
  std::vector<std::string> folders;
  // GLib reads user-dirs.dirs once per process (it is written at login).
  if (const char* desktop = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD); desktop && *desktop)
    folders.emplace_back(desktop);
  folders.push_back((std::filesystem::path(home) / "Downloads").string());
  folders.push_back(home);
  return folders;
}

}  // namespace vl
