#include "core/file_pack.h"

namespace vl {

std::optional<std::string_view> packedFile(std::string_view pack, std::string_view name) {
  while (!pack.empty()) {
    const size_t nl1 = pack.find('\n');
    if (nl1 == std::string_view::npos) return std::nullopt;
    const size_t nl2 = pack.find('\n', nl1 + 1);
    if (nl2 == std::string_view::npos || nl2 == nl1 + 1 || nl2 - nl1 - 1 > 12) return std::nullopt;
    size_t size = 0;
    for (char c : pack.substr(nl1 + 1, nl2 - nl1 - 1)) {
      if (c < '0' || c > '9') return std::nullopt;
      size = size * 10 + static_cast<size_t>(c - '0');
    }
    const size_t start = nl2 + 1;
    if (size > pack.size() - start) return std::nullopt;
    if (pack.substr(0, nl1) == name) return pack.substr(start, size);
    pack.remove_prefix(start + size);
  }
  return std::nullopt;
}

const char* mediaTypeOf(std::string_view name) {
  if (name.ends_with(".woff2")) return "font/woff2";
  if (name.ends_with(".woff")) return "font/woff";
  return "application/octet-stream";
}

}  // namespace vl
