#pragma once
// Files carried inside the executable (the page, later the books).
#include <optional>
#include <string_view>

namespace vl {

namespace detail {
struct EmbeddedEntry {
  const char* name;
  const char* begin;
  const char* end;
};
extern const EmbeddedEntry kEmbeddedFiles[];
extern const unsigned kEmbeddedFileCount;
}  // namespace detail

// The bytes of the embedded file `name`, or nothing when there is none.
std::optional<std::string_view> embeddedFile(std::string_view name);

}  // namespace vl
