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

// Whether `bytes` lie wholly inside one embedded file.
bool isEmbedded(std::string_view bytes);

// Lets the system take back the memory pages that lie wholly inside `bytes`
// once they have been read (served to the web view, say): the bytes stay
// readable, and touching them again reads them back from the executable.
// Does nothing unless `bytes` lie inside an embedded file, so memory the
// program wrote can never be handed over by mistake.
void releaseEmbeddedPages(std::string_view bytes);

// The same for every embedded file: once start-up has read what it needs
// (an index of the fonts, the window icons), their pages go back.
void releaseAllEmbeddedPages();

}  // namespace vl
