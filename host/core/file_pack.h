#pragma once
// Files of the page served beside its document (the fonts), kept in one pack.
#include <optional>
#include <string_view>

namespace vl {

// The file `name` of a pack of files written by the page build
// (ui/assets.mjs: per file its name, a line feed, its size in decimal, a
// line feed, its bytes); nothing when the pack has no such file or is cut
// short before it.
std::optional<std::string_view> packedFile(std::string_view pack, std::string_view name);

// The media type of a served file, by its name's extension.
const char* mediaTypeOf(std::string_view name);

}  // namespace vl
