#pragma once
// Files of the page served beside its document (the fonts), kept in one pack.
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace vl {

// The file `name` of a pack of files written by the page build
// (ui/assets.mjs: per file its name, a line feed, its size in decimal, a
// line feed, its bytes); nothing when the pack has no such file or is cut
// short before it.
std::optional<std::string_view> packedFile(std::string_view pack, std::string_view name);

// Every file of a pack by name, read in one pass: a lookup then touches no
// other file's bytes. Holds the files before an entry cut short or malformed.
std::unordered_map<std::string, std::string_view> packIndex(std::string_view pack);

// The media type of a served file, by its name's extension.
const char* mediaTypeOf(std::string_view name);

}  // namespace vl
