#pragma once
// Limits on JSON text that comes from outside: files in the home folder and
// requests from the page.
#include <cstddef>
#include <string>
#include <string_view>

namespace vl {

// Documents nested deeper than this are not anything the program reads or is
// sent. The check runs before parsing, so a hostile text of millions of
// brackets costs one linear scan instead of millions of nested values.
inline constexpr int kMaxJsonDepth = 32;

// Whether the arrays and objects of `text` nest at most `limit` deep (strings
// are skipped; the text need not be valid JSON).
bool nestingWithin(std::string_view text, int limit = kMaxJsonDepth);

// The length of the UTF-8 sequence that starts at `text[i]`, or 0 when the
// bytes there are not one (overlong forms, surrogates and code points past
// U+10FFFF included, as JSON readers judge them).
std::size_t utf8Length(std::string_view text, std::size_t i);

// `text` with each byte that starts no valid UTF-8 sequence replaced by
// U+FFFD, cut to at most `maxBytes` bytes at a character boundary, with "…"
// appended when something was cut: for quoting outside input in messages,
// whatever its size and bytes.
std::string cutText(std::string_view text, std::size_t maxBytes = 80);

}  // namespace vl
