#pragma once
#include <string>
#include <string_view>

namespace vl {

// Writes `s` as a double-quoted script string literal: `"` and `\` get a
// backslash, control characters become backslash escapes, everything else is
// copied byte for byte.
std::string quote(std::string_view s);

}  // namespace vl
