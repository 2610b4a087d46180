#pragma once
// std::filesystem paths from the host's UTF-8 texts and back. A path built
// from a plain std::string is read in the system's narrow code page on
// Windows, which cannot hold every letter (Persian ones in a home folder, say);
// char8_t text is UTF-8 everywhere.
#include <filesystem>
#include <string>
#include <string_view>

namespace vl {

inline std::filesystem::path pathFromUtf8(std::string_view text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

inline std::string utf8FromPath(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace vl
