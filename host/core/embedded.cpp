#include "core/embedded.h"

namespace vl {

std::optional<std::string_view> embeddedFile(std::string_view name) {
  for (unsigned i = 0; i < detail::kEmbeddedFileCount; ++i) {
    const auto& e = detail::kEmbeddedFiles[i];
    if (name == e.name) return std::string_view(e.begin, static_cast<size_t>(e.end - e.begin));
  }
  return std::nullopt;
}

}  // namespace vl
