/*
 * Works out where the program's files live from the environment, and derives a session name from
 * the home folder. Nothing is created or cached here, so each call sees the environment as it is
 * then.
 */
#include "core/paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace vl {

namespace {
// An unset variable and an empty one look the same to callers, so both fall through to the next
// choice.
std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

std::string join(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  return (std::filesystem::path(dir) / name).string();
}
}  // namespace

std::string homeDir() {
  if (auto v = env("USERPROFILE"); !v.empty()) return v;
  if (auto v = env("HOME"); !v.empty()) return v;
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return {};
}

std::string dataDir() {
  if (auto local = env("LOCALAPPDATA"); !local.empty()) return join(local, "VelmoraLanguage");
  std::string base = env("XDG_DATA_HOME");
  if (base.empty()) base = join(join(homeDir(), ".local"), "share");
  return join(base, "VelmoraLanguage");
}

std::string instanceIdFor(const std::string& home) {
  std::error_code ec;
  // Resolving links and dots gives two spellings of one folder the same name; an empty home stands
  // for the current folder.
  std::string full = std::filesystem::weakly_canonical(std::filesystem::absolute(home.empty() ? "." : home, ec), ec).string();
  // An empty result means that resolving failed, so the text as given is hashed.
  if (full.empty()) full = home;
  std::uint64_t h = 14695981039346656037ULL;  // FNV-1a
  for (unsigned char c : full) {
    h ^= c;
    h *= 1099511628211ULL;
  }
  // Sixteen digits, zero-padded to a fixed length, and the terminator.
  char digest[17];
  std::snprintf(digest, sizeof digest, "%016llx", static_cast<unsigned long long>(h));
  return std::string("app.velmora.Language.Home") + digest;
}

std::string configPathIn(const std::string& home) { return join(home, ".velmora_language_config.json"); }
std::string progressPathIn(const std::string& home) { return join(home, ".velmora_language_progress.json"); }

}  // namespace vl
