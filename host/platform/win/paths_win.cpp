// Where the learner's files live on Windows: the profile folder and the local
// application data folder, from the environment as the rest of the host reads
// them, else from the system's known folders. Paths are UTF-8 with
// backslashes.
#include "core/paths.h"

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include "platform/win/utf16.h"

namespace vl {

namespace {

std::string join(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  const char last = dir.back();
  return last == '\\' || last == '/' ? dir + name : dir + "\\" + name;
}

std::string knownFolder(REFKNOWNFOLDERID id) {
  wchar_t* path = nullptr;
  std::string out;
  if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path)) && path) out = win::toUtf8(path);
  CoTaskMemFree(path);
  return out;
}

}  // namespace

std::string homeDir() {
  if (auto v = win::environment("USERPROFILE"); !v.empty()) return v;
  if (auto v = win::environment("HOME"); !v.empty()) return v;
  return knownFolder(FOLDERID_Profile);
}

std::string dataDir() {
  std::string local = win::environment("LOCALAPPDATA");
  if (local.empty()) local = knownFolder(FOLDERID_LocalAppData);
  if (local.empty()) local = join(join(homeDir(), "AppData"), "Local");
  return join(local, "VelmoraLanguage");
}

std::string configPathIn(const std::string& home) { return join(home, ".velmora_language_config.json"); }
std::string progressPathIn(const std::string& home) { return join(home, ".velmora_language_progress.json"); }

}  // namespace vl
