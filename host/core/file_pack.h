#pragma once
// Files of the page served beside its document (the fonts), kept in one pack.
#include <string>
#include <string_view>
#include <unordered_map>

namespace vl {

// Every file of a pack written by the page build (ui/assets.mjs: per file
// its name, a line feed, its size in decimal, a line feed, its bytes) by
// name, read in one pass: a lookup then touches no other file's bytes. Holds
// the files before an entry cut short or malformed; the first of a name wins.
std::unordered_map<std::string, std::string_view> packIndex(std::string_view pack);

// The media type of a served file, by its name's extension.
const char* mediaTypeOf(std::string_view name);

}  // namespace vl
