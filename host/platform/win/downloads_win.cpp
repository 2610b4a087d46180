// Where saved books go on Windows: the Downloads known folder (which follows
// a learner's redirection of it, to another drive or a synced folder), then
// "Downloads" in the profile, then the profile itself.
#include "platform/downloads.h"

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include "core/paths.h"
#include "platform/win/utf16.h"

namespace vl {

std::vector<std::string> downloadFolders() {
  const std::string home = homeDir();
  if (home.empty()) return {};
  std::vector<std::string> folders;
  wchar_t* known = nullptr;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Downloads, KF_FLAG_DEFAULT, nullptr, &known)) && known && *known)
    folders.push_back(win::toUtf8(known));
  CoTaskMemFree(known);
  const char last = home.back();
  folders.push_back(home + (last == '\\' || last == '/' ? "" : "\\") + "Downloads");
  folders.push_back(home);
  return folders;
}

}  // namespace vl
