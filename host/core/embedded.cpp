/*
 * Finds carried files by a linear search of the embedded table and hands out views of their bytes
 * without copying them. The release functions use the same table to give memory pages back to the
 * system, file by file.
 */
#include "core/embedded.h"

#include <cstdint>

#if defined(__unix__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace vl {

std::optional<std::string_view> embeddedFile(std::string_view name) {
  for (unsigned i = 0; i < detail::kEmbeddedFileCount; ++i) {
    const auto& e = detail::kEmbeddedFiles[i];
    if (name == e.name) return std::string_view(e.begin, static_cast<size_t>(e.end - e.begin));
  }
  return std::nullopt;
}

bool isEmbedded(std::string_view bytes) {
  for (unsigned i = 0; i < detail::kEmbeddedFileCount; ++i) {
    const auto& e = detail::kEmbeddedFiles[i];
    const auto at = reinterpret_cast<std::uintptr_t>(bytes.data());
    // Compared as integers, since ordering pointers into different objects is unspecified in C++.
    if (at >= reinterpret_cast<std::uintptr_t>(e.begin) && at + bytes.size() <= reinterpret_cast<std::uintptr_t>(e.end)) return true;
  }
  return false;
}

void releaseEmbeddedPages(std::string_view bytes) {
  if (bytes.empty() || !isEmbedded(bytes)) return;
#if defined(__unix__)
  // The files sit in the executable's read-only data, a private mapping of
  // the file that is never written: dropped pages are read again from it.
  static const std::uintptr_t page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto begin = reinterpret_cast<std::uintptr_t>(bytes.data());
  // Both ends round inward, so pages shared with neighbouring data are left alone. With 4096-byte
  // pages, 10000 bytes at address 10000 give 12288 to 16384, one page.
  const std::uintptr_t first = (begin + page - 1) & ~(page - 1);
  const std::uintptr_t last = (begin + bytes.size()) & ~(page - 1);
  // A range holding no whole page can leave first above last, and the subtraction would wrap.
  if (first < last) madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
#endif
}

void releaseAllEmbeddedPages() {
  for (unsigned i = 0; i < detail::kEmbeddedFileCount; ++i) {
    const auto& e = detail::kEmbeddedFiles[i];
    releaseEmbeddedPages(std::string_view(e.begin, static_cast<size_t>(e.end - e.begin)));
  }
}

}  // namespace vl
