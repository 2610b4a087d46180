#include "core/file_pack.h"

namespace vl {

namespace {

// Reads the entry at the start of `pack` into `name` and `bytes` and moves
// `pack` past it; false at the end or at an entry cut short or malformed.
bool nextEntry(std::string_view& pack, std::string_view& name, std::string_view& bytes) {
  if (pack.empty()) return false;
  const size_t nl1 = pack.find('\n');
  if (nl1 == std::string_view::npos) return false;
  const size_t nl2 = pack.find('\n', nl1 + 1);
  if (nl2 == std::string_view::npos || nl2 == nl1 + 1 || nl2 - nl1 - 1 > 12) return false;
  size_t size = 0;
  for (char c : pack.substr(nl1 + 1, nl2 - nl1 - 1)) {
    if (c < '0' || c > '9') return false;
    size = size * 10 + static_cast<size_t>(c - '0');
  }
  const size_t start = nl2 + 1;
  if (size > pack.size() - start) return false;
  name = pack.substr(0, nl1);
  bytes = pack.substr(start, size);
  pack.remove_prefix(start + size);
  return true;
}

}  // namespace

std::unordered_map<std::string, std::string_view> packIndex(std::string_view pack) {
  std::unordered_map<std::string, std::string_view> index;
  std::string_view entry, bytes;
  while (nextEntry(pack, entry, bytes)) index.emplace(entry, bytes);  // the first of a name wins
  return index;
}

const char* mediaTypeOf(std::string_view name) {
  if (name.ends_with(".woff2")) return "font/woff2";
  if (name.ends_with(".woff")) return "font/woff";
  if (name.ends_with(".json")) return "application/json; charset=utf-8";
  return "application/octet-stream";
}

}  // namespace vl
